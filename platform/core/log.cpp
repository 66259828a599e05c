/*
 * Turns each message into one printable line and hands it in turn to stderr, the log file and the
 * observer, whichever are set. The setters change one shared state that logLine reads on every
 * call.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/printable.h"

namespace platform {
namespace {

struct LogState {
    std::ofstream file;
    bool toStderr = true;
    std::function<void(std::string_view)> observer;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logLine(std::string_view text) {
    // Whatever a message quotes, it stays one line of plain text.
    const std::string line = printable(text);
    LogState& s = state();
    if (s.toStderr) {
        std::cerr << line << '\n';
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed after each line, so lines logged before a crash have already left the program's
        // buffer.
        s.file.flush();
    }
    if (s.observer) {
        s.observer(line);
    }
}

void setLogFile(const std::string& path) {
    LogState& s = state();
    // The old file is closed first, so if the new one fails to open, logLine finds no open file
    // and skips it.
    if (s.file.is_open()) {
        s.file.close();
    }
    if (!path.empty()) {
        s.file.open(path, std::ios::app);
        if (!s.file.is_open()) {
            std::cerr << "log: cannot open " << path << " for writing; logging to stderr only\n";
        }
    }
}

void setLogToStderr(bool enabled) { state().toStderr = enabled; }

void setLogObserver(std::function<void(std::string_view)> observer) { state().observer = std::move(observer); }

}  // namespace platform
