#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    return (home != nullptr && home[0] != '\0') ? home : ".";
}

std::string baseDir(const char* xdgVariable, const char* homeFallback) {
    const char* xdg = std::getenv(xdgVariable);
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/ostrel";
    }
    return homeDir() + "/" + homeFallback + "/ostrel";
}

// The pictures folder as xdg-user-dirs writes it: XDG_PICTURES_DIR="$HOME/Pictures". Only the
// "$HOME/" prefix is expanded, as the format allows; anything but an absolute path is ignored.
std::string picturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configDir = (config != nullptr && config[0] == '/') ? config : homeDir() + "/.config";
    std::ifstream in(configDir + "/user-dirs.dirs");
    const std::string prefix = "XDG_PICTURES_DIR=\"";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME/", 0) == 0) value = homeDir() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::string userPicturesDir() {
    std::error_code failed;
    const char* variable = std::getenv("XDG_PICTURES_DIR");
    std::string pictures = (variable != nullptr && variable[0] == '/') ? variable : picturesFromUserDirs();
    if (pictures.empty() && std::filesystem::is_directory(homeDir() + "/Pictures", failed)) pictures = homeDir() + "/Pictures";
    // A pictures folder named but not there (a fresh account) is made, as file managers do; when
    // it cannot be, the screenshots stay with the game's own data.
    if (!pictures.empty() && makeDirectories(pictures)) return pictures + "/Ostrel";
    return userDataDir() + "/screenshots";
}

std::string executableDir() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    return self.parent_path().string();
}

std::string userDataDir() { return baseDir("XDG_DATA_HOME", ".local/share"); }

std::string userConfigDir() { return baseDir("XDG_CONFIG_HOME", ".config"); }

bool makeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace platform
