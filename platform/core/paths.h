#pragma once
// Where the game keeps the player's files, following the XDG base directories.
#include <string>

namespace platform {

// $XDG_DATA_HOME/ostrel, else ~/.local/share/ostrel (the profile and the log file).
std::string userDataDir();
// $XDG_CONFIG_HOME/ostrel, else ~/.config/ostrel (the player's own settings).
std::string userConfigDir();
// The folder screenshots go to: $XDG_PICTURES_DIR/Ostrel (the variable, else the entry in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures when that folder exists), else
// userDataDir() + "/screenshots".
std::string userPicturesDir();
// The folder holding the running executable, resolved through links; empty when unknown.
std::string executableDir();
// Creates a folder and its parents; false when that is not possible.
bool makeDirectories(const std::string& path);

}  // namespace platform
