#pragma once
// Collects log lines for the lifetime of the object and keeps them off stderr.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace test_support {

class LogRecorder {
public:
    LogRecorder() {
        platform::setLogToStderr(false);
        platform::setLogObserver([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogRecorder() {
        platform::setLogObserver({});
        platform::setLogToStderr(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> lines;
};

}  // namespace test_support
