/*
 * Supplies each type's zero and the wording for values in messages. Both text helpers go through
 * describeJson(), so a value is quoted and shortened the same way whether it came from code or
 * from a file.
 */
#include "platform/settings/setting_value.h"

#include <nlohmann/json.hpp>

#include "platform/settings/setting_json.h"

namespace platform {
SettingValue zeroOf(SettingType type) {
    switch (type) {
        case SettingType::Bool: return false;
        case SettingType::Int: return 0;
        case SettingType::Float: return 0.0f;
        case SettingType::String: return std::string();
        case SettingType::StringList: return std::vector<std::string>();
    }
    // Reached only with a number outside the enumerators.
    return false;
}

std::string describeValue(const SettingValue& value) { return describeJson(toJson(value)); }

// Wrapping the text as a JSON string adds the quotes and escapes any quotes inside it.
std::string expectedGot(const std::string& what, const std::string& text) {
    return "expected " + what + ", got " + describeJson(nlohmann::json(text));
}

}  // namespace platform
