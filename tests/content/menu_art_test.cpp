// The menu's first two pictures read ahead on threads of their own, while the window opens: the
// menu takes the very pictures reading them in its build gives, and a file that cannot be read
// still stands in as the dark picture with its one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/asset_folder.h"
#include "content/menu_art.h"
#include "platform/render/texture.h"
#include "tests/support/log_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

struct MenuArt : ::testing::Test {
    void TearDown() override { content::setMenuArtFolder(content::assetFolder()); }
};

TEST_F(MenuArt, PicturesReadAheadAreTheOnesTheMenuReadsItself) {
    content::setMenuArtFolder(content::assetFolder());
    content::readFirstMenuPicturesAhead();
    const auto logo = content::menuPictures().at("engine logo");
    const auto splash = content::splashPictures().front();
    for (const auto& [picture, file] : {std::pair{logo, "engine_logo.png"}, std::pair{splash, "splash_01.png"}}) {
        std::string error;
        const platform::TexturePtr direct = platform::loadTexture(content::assetFolder() + "/pictures/" + file, &error);
        ASSERT_NE(direct, nullptr) << error;
        EXPECT_EQ(picture->width, direct->width) << file;
        EXPECT_EQ(picture->height, direct->height) << file;
        EXPECT_TRUE(picture->rgba == direct->rgba) << file;
    }
}

TEST_F(MenuArt, APictureReadAheadThatCannotBeReadStandsInDarkWithOneLine) {
    test_support::TempDir empty;
    test_support::LogRecorder log;
    content::setMenuArtFolder(empty.path());
    content::readFirstMenuPicturesAhead();
    const auto logo = content::menuPictures().at("engine logo");
    EXPECT_GT(logo->width, 0);
    EXPECT_LT(logo->rgba[0], 40) << "dark grey";
    EXPECT_EQ(logo->rgba[3], 255);
    const auto named = std::count_if(log.lines.begin(), log.lines.end(),
                                     [](const std::string& line) { return line.find("engine_logo.png") != std::string::npos; });
    EXPECT_EQ(named, 1) << "one line names the logo's file";
}

}  // namespace
