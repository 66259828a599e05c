#pragma once
// Between JSON and typed setting values.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/setting_value.h"

namespace platform {

struct SettingDesc;

nlohmann::json toJson(const SettingValue& value);

// A JSON value as a value of the declaration's type, or "expected ..., got ..." when it has another
// type or cannot be held (an integer beyond 32 bits, say). Limits are checkValue()'s job.
std::optional<SettingValue> fromJson(const SettingDesc& declared, const nlohmann::json& json, std::string& problem);

// A JSON value shortened for a message ("got ..."): at most 60 characters, nested values
// beyond a few levels shown as [...] or {...}, however deep the value is.
std::string describeJson(const nlohmann::json& json);

// The deepest nesting of arrays and objects a JSON text read by the game may have. The game's
// own files nest a few levels; a text nested deeper is refused before it is parsed, so no
// parser, message or copy ever recurses without bound.
inline constexpr int kJsonDepthLimit = 64;
// True when `text` nests arrays and objects no deeper than `limit` (brackets inside strings do
// not count). It does not check the rest of the syntax.
bool jsonNestingWithin(std::string_view text, int limit = kJsonDepthLimit);

}  // namespace platform
