#pragma once
// The debug log: one line per message, to stderr and to a log file in the user's data folder.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

// Control characters in the line are shown as \xNN (see printable.h), so it stays one line.
void logLine(std::string_view line);

// Concatenates its arguments with operator<< and logs the result as one line.
template <typename... Args>
void log(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    logLine(out.str());
}

// Where log lines go besides stderr. An empty path keeps only stderr.
void setLogFile(const std::string& path);
// Silences stderr (tests keep their output readable); the file and the observer still get lines.
void setLogToStderr(bool enabled);
// Lets tests and tools see every line. Pass an empty function to stop observing.
void setLogObserver(std::function<void(std::string_view)> observer);

}  // namespace platform
