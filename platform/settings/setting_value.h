#pragma once
// The kinds of value a setting can hold, and the wording of "expected ..., got ..." complaints
// that every check uses.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The order matches the alternatives of SettingValue.
enum class SettingType { Bool, Int, Float, String, StringList };

using SettingValue = std::variant<bool, int, float, std::string, std::vector<std::string>>;

inline SettingType typeOf(const SettingValue& value) { return static_cast<SettingType>(value.index()); }

// The zero of each type: what a getter returns for a setting it cannot serve.
SettingValue zeroOf(SettingType type);

// A value written as JSON (strings quoted), shortened when long; used after "got".
std::string describeValue(const SettingValue& value);

// "expected <what>, got "<text>"": the shape of every complaint about a value.
std::string expectedGot(const std::string& what, const std::string& text);

// A check on a text (a string setting, an item of a list, a key of an open section). Returns
// nothing when the text is fine, else a complaint, best made with expectedGot().
using TextCheck = std::function<std::optional<std::string>(const std::string& text)>;

// A check on one entry of an open section, seeing its key and its (already typed) value.
using EntryCheck = std::function<std::optional<std::string>(const std::string& key, const SettingValue& value)>;

}  // namespace platform
