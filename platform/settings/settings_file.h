#pragma once
// Writing one setting into the player's settings file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// Sets `section`.`key` to `value` in the JSON file at `path`, keeping everything else the file
// holds. Creates the folders; writes a temporary file next to it and renames it over the old
// one, so a crash leaves either the old file or the new one. A file that is not a JSON object
// is left alone (it may hold the player's hand edits) and reported instead.
std::optional<std::string> writeSettingToFile(const std::string& path, const std::string& section, const std::string& key,
                                              const nlohmann::json& value);

}  // namespace platform
