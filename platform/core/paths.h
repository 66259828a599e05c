#pragma once
// Where the game keeps the player's files, following the XDG base directories.
#include <string>

namespace platform {

// $XDG_DATA_HOME/ostrel, else ~/.local/share/ostrel (the profile and the log file).
std::string userDataDir();
// $XDG_CONFIG_HOME/ostrel, else ~/.config/ostrel (the player's own settings).
std::string userConfigDir();
// Creates a folder and its parents; false when that is not possible.
bool makeDirectories(const std::string& path);

}  // namespace platform
