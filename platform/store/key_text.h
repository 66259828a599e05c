#pragma once
// Keys as text: a key read from a file may hold any bytes, but only valid UTF-8 can be listed
// as JSON or shown on one log line.
#include <string>
#include <string_view>

namespace platform {

bool isValidUtf8(std::string_view text);
// The key in quotes, with control characters, quotes and bytes that are not valid UTF-8 written
// as escapes, cut after `limit` bytes: always one printable line.
std::string quotedKeyForLog(std::string_view key, size_t limit = 48);

}  // namespace platform
