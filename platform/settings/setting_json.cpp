#include "platform/settings/setting_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/settings/settings_schema.h"

namespace platform {

nlohmann::json toJson(const SettingValue& value) {
    if (typeOf(value) == SettingType::Float) {
        // Through the float's shortest text, so 0.1f is written as 0.1 and not as the double
        // nearest to it.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, std::get<float>(value)).ptr;
        return std::strtod(std::string(text, end).c_str(), nullptr);
    }
    return std::visit([](const auto& held) { return nlohmann::json(held); }, value);
}

std::string describeJson(const nlohmann::json& json) {
    constexpr size_t kLongest = 60;
    std::string text = json.dump();
    if (text.size() > kLongest) {
        text.resize(kLongest - 3);
        text += "...";
    }
    return text;
}

std::optional<SettingValue> fromJson(const SettingSpec& declared, const nlohmann::json& json,
                                     std::string& problem) {
    problem = "expected " + describeExpected(declared) + ", got " + describeJson(json);
    switch (declared.type) {
    case SettingType::Bool:
        if (json.is_boolean()) {
            return json.get<bool>();
        }
        return std::nullopt;
    case SettingType::Int:
        if (json.is_number_unsigned()) {
            const auto number = json.get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(number);
            }
        } else if (json.is_number_integer()) {
            const auto number = json.get<int64_t>();
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                return static_cast<int>(number);
            }
        }
        return std::nullopt;
    case SettingType::Float:
        if (json.is_number()) {
            const auto number = json.get<double>();
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                return static_cast<float>(number);
            }
        }
        return std::nullopt;
    case SettingType::String:
        if (json.is_string()) {
            return json.get<std::string>();
        }
        return std::nullopt;
    case SettingType::StringList:
        if (json.is_array()) {
            std::vector<std::string> items;
            for (const auto& item : json) {
                if (!item.is_string()) {
                    return std::nullopt;
                }
                items.push_back(item.get<std::string>());
            }
            return items;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
