#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string baseDir(const char* xdgVariable, const char* homeFallback) {
    const char* xdg = std::getenv(xdgVariable);
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/ostrel";
    }
    const char* home = std::getenv("HOME");
    std::string root = (home != nullptr && home[0] != '\0') ? home : ".";
    return root + "/" + homeFallback + "/ostrel";
}

}  // namespace

std::string userDataDir() { return baseDir("XDG_DATA_HOME", ".local/share"); }

std::string userConfigDir() { return baseDir("XDG_CONFIG_HOME", ".config"); }

bool makeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace platform
