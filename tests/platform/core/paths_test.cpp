// The player's folders: XDG variables first, then the standard places under the home folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/paths.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("ostrel-folders-" + std::to_string(::getpid()));
        fs::create_directories(home);
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved[i])
                ::setenv(kVariables[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(kVariables[i]);
        }
        fs::remove_all(home);
    }
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    fs::path home;
    std::vector<std::optional<std::string>> saved;
};

}  // namespace

TEST_F(UserFolders, DataAndConfigFollowXdgElseTheHomeFolder) {
    EXPECT_EQ(userDataDir(), home.string() + "/.local/share/ostrel");
    EXPECT_EQ(userConfigDir(), home.string() + "/.config/ostrel");
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(userDataDir(), "/srv/data/ostrel");
    EXPECT_EQ(userConfigDir(), home.string() + "/.config/ostrel");
}

TEST_F(UserFolders, ScreenshotsGoToThePicturesFolderElseTheDataFolder) {
    // No pictures folder anywhere: the game's own data folder.
    EXPECT_EQ(userPicturesDir(), home.string() + "/.local/share/ostrel/screenshots");
    // xdg-user-dirs' file, with its $HOME/ form, and a localised name.
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(userPicturesDir(), home.string() + "/Bilder/Ostrel");
    // The variable wins over the file.
    ::setenv("XDG_PICTURES_DIR", (home / "Shots").c_str(), 1);
    EXPECT_EQ(userPicturesDir(), (home / "Shots").string() + "/Ostrel");
    // A pictures folder that cannot be made (its parent is a file) leaves them in the data folder.
    std::ofstream(home / "file") << "x";
    ::setenv("XDG_PICTURES_DIR", (home / "file/Pictures").c_str(), 1);
    EXPECT_EQ(userPicturesDir(), home.string() + "/.local/share/ostrel/screenshots");
}

TEST_F(UserFolders, TheExecutablesFolderIsFound) {
    const std::string dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::path(dir).is_absolute());
}
