#pragma once
// Reading a settings file and checking every value in it against the schema.
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/settings_schema.h"

namespace platform {

struct SettingAssignment {
    std::string section;
    std::string key;
    SettingValue value;
};

// Reads `path` into `assignments`; returns the first problem as "<path>: <where>: <what>".
// A missing file gives no assignments and, when `missingIsFine`, no problem either.
std::optional<std::string> readSettingsFile(const SettingsSchema& schema, const std::string& path, bool missingIsFine,
                                            std::vector<SettingAssignment>& assignments);

}  // namespace platform
