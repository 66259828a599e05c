#pragma once
// Text from outside (a file, a flag, a key) as it may stand in a message: one line, no terminal
// control. Control characters (newline, escape, NUL, C1 codes) and bytes that are not UTF-8 are
// shown as \xNN, so a key cannot forge a log line, move the cursor or cut a message short.
#include <string>
#include <string_view>

namespace platform {

std::string printable(std::string_view text);

}  // namespace platform
