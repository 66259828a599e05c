#pragma once
// Between JSON and typed setting values.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/settings/setting_value.h"

namespace platform {

struct SettingSpec;

nlohmann::json toJson(const SettingValue& value);

// A JSON value as a value of the declaration's type, or "expected ..., got ..." when it has another
// type or cannot be held (an integer beyond 32 bits, say). Limits are checkValue()'s job.
std::optional<SettingValue> fromJson(const SettingSpec& declared, const nlohmann::json& json,
                                     std::string& problem);

// A JSON value shortened for a message ("got ...").
std::string describeJson(const nlohmann::json& json);

}  // namespace platform
