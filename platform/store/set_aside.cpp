#include "platform/store/set_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool exists(const std::string& path) {
    std::error_code error;
    const auto type = std::filesystem::symlink_status(path, error).type();
    return type != std::filesystem::file_type::not_found;
}

// A free name for the moved file: none of the file or its companions may already exist.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestamp();
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!exists(candidate) && !exists(candidate + "-wal") && !exists(candidate + "-shm") && !exists(candidate + "-journal")) {
            return candidate;
        }
    }
}

}  // namespace

std::string setAside(const std::string& path, std::string& reason) {
    const std::string aside = freeAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        reason = std::strerror(errno);
        return {};
    }
    // The logs belong to the moved file: left behind, they could be replayed into the fresh
    // store, and without them the moved file may not read as it did.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + companion;
        if (exists(from)) {
            std::rename(from.c_str(), (aside + companion).c_str());
        }
    }
    return aside;
}

}  // namespace platform
