#pragma once
// Small helpers shared by the store tests: a private temporary folder and a log recorder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/log_recorder.h"
#include "tests/support/temp_dir.h"

namespace store_test {

using test_support::LogRecorder;
using test_support::TempDir;

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every file in `folder` whose name starts with `prefix`.
inline std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// The same, without SQLite's companion files (-wal, -shm, -journal).
inline std::vector<std::string> mainFilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& file : filesStartingWith(folder, prefix)) {
        const bool companion = std::string_view(file).ends_with("-wal") || std::string_view(file).ends_with("-shm") ||
                               std::string_view(file).ends_with("-journal");
        if (!companion) {
            found.push_back(file);
        }
    }
    return found;
}

}  // namespace store_test
