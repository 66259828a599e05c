/*
 * Converts typed setting values to and from JSON and renders JSON as short text for messages.
 * Reading is led by the declared type: the JSON must fit it, or the caller gets a complaint built
 * with describeJson(). The nesting check scans raw text, so it can run before a parser sees the
 * input. No state is kept between calls.
 */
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
        // to_chars writes no terminating zero, so the returned end pointer bounds the text before
        // strtod reads it.
        const auto end = std::to_chars(text, text + sizeof text, std::get<float>(value)).ptr;
        return std::strtod(std::string(text, end).c_str(), nullptr);
    }
    return std::visit([](const auto& held) { return nlohmann::json(held); }, value);
}

namespace {

constexpr size_t kLongestDescription = 60;
constexpr int kDescribedDepth = 4;

// Writes `json` into `out` until it holds more than enough for a description.
void describeInto(const nlohmann::json& json, int depth, std::string& out) {
    // The size is tested before each value and after each member, so a huge array stops early. One
    // long string is still appended whole, and describeJson() does the exact cut.
    if (out.size() > kLongestDescription) {
        return;
    }
    if (!json.is_structured()) {
        out += json.dump();  // strings come out escaped, so control characters stay visible
        return;
    }
    const bool object = json.is_object();
    // The outermost value has depth 0, so five nested arrays around a 1 come out as [[[[[...]]]]].
    // Empty containers skip this branch and stay [] or {}, as there is nothing to hide.
    if (depth >= kDescribedDepth && !json.empty()) {
        out += object ? "{...}" : "[...]";
        return;
    }
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = json.begin(); it != json.end() && out.size() <= kLongestDescription; ++it) {
        out += first ? "" : ",";
        first = false;
        if (object) {
            out += nlohmann::json(it.key()).dump() + ":";
        }
        describeInto(*it, depth + 1, out);
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string describeJson(const nlohmann::json& json) {
    std::string text;
    describeInto(json, 0, text);
    if (text.size() > kLongestDescription) {
        // Three characters are kept free for the dots: 57 + 3 gives exactly 60.
        text.resize(kLongestDescription - 3);
        text += "...";
    }
    return text;
}

// Counts open brackets outside strings and stops at the first one past the limit: with limit 2,
// "[[" passes and "[[[" fails. It uses a counter and no recursion, so deep input cannot exhaust
// the stack here.
bool jsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<SettingValue> fromJson(const SettingDesc& declared, const nlohmann::json& json, std::string& problem) {
    // The complaint is written before the value is examined, so `problem` holds text even on
    // success. Callers must go by the returned optional.
    problem = "expected " + describeExpected(declared) + ", got " + describeJson(json);
    switch (declared.type) {
        case SettingType::Bool:
            if (json.is_boolean()) {
                return json.get<bool>();
            }
            return std::nullopt;
        case SettingType::Int:
            // The parser stores non-negative integers as unsigned, so they are compared as
            // uint64_t here, and negative ones take the branch below. 2147483648 is one above the
            // int maximum and is refused. A number written as 3.0 is a float in JSON and fits
            // neither branch.
            if (json.is_number_unsigned()) {
                const auto number = json.get<uint64_t>();
                if (number <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                    return static_cast<int>(number);
                }
            } else if (json.is_number_integer()) {
                const auto number = json.get<int64_t>();
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                    return static_cast<int>(number);
                }
            }
            return std::nullopt;
        case SettingType::Float:
            if (json.is_number()) {
                const auto number = json.get<double>();
                // Integers are accepted for a float setting. The range is tested as a double
                // because 1e39 is finite there but beyond the largest float.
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
                    // One item of another type refuses the whole list; an empty array gives an
                    // empty list.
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
