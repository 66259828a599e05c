// The shipped interface layouts: every file in assets/ui reads cleanly, the level and the menu
// find every node they look up, and a broken file costs only its own interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/log_recorder.h"
#include "../support/temp_dir.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "content/level_hud.h"
#include "content/ui_layouts.h"
#include "match/MasterScript.h"
#include "platform/ads/house_advert.h"
#include "platform/runtime/harness.h"
#include "platform/ui/button.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

using namespace platform;

namespace {

TEST(ShippedLayouts, EveryFileInTheFolderReadsCleanly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::layoutFolder())) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // The loader takes a name without its extension, so hud.json is asked for as "hud".
        const UiLayoutLoad load = content::loadGameLayout(entry.path().stem().string());
        EXPECT_NE(load.layout, nullptr) << load.error;
    }
    // A lower bound: further files pass freely, while an empty folder cannot succeed by giving the
    // loop nothing to check.
    EXPECT_GE(files, 7);  // hud, panels, tally, shop, verdict, main_menu, score_popups
}

TEST(ShippedLayouts, TheLevelAndTheMenuFindEveryNodeTheyLookUp) {
    // Declared before the harness, so it is already recording while the engine starts and both
    // scenes load.
    test_support::LogRecorder log;
    Harness harness{test_support::gameHarnessOptions()};
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kMainMenuScene);
    EXPECT_NE(harness.scene().find("MainPage"), nullptr);
    // The house advert's card is built when an advert shows.
    auto* adverts = harness.engine().service<platform::HouseAdvert>();
    ASSERT_NE(adverts, nullptr);
    adverts->initialize("", false);
    adverts->show("rewardedVideo");
    harness.step(2);
    EXPECT_NE(adverts->cardRoot(), nullptr);
    harness.loadScene(content::kLevelScene);
    EXPECT_NE(harness.scene().find("HUD"), nullptr);
    // Looked through once at the end, so it covers both scenes and the advert. A line holding
    // either text fails the test, whoever logged it.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("interface"), std::string::npos) << line;
        EXPECT_EQ(line.find(".json"), std::string::npos) << line;
    }
}

TEST(ShippedLayouts, ABrokenHudFileIsToldInOneLineAndTheLevelStillRuns) {
    test_support::TempDir folder;
    const std::string shipped = content::layoutFolder();
    // The whole folder is copied, so hud.json is the only layout that differs from the shipped
    // set.
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::filesystem::copy_file(entry.path(), folder.file(entry.path().filename().string()));
    }
    // Well-formed JSON whose fault lies in the anchor's value. The stream is a temporary, closed
    // at the end of the statement, so the text is written out before the layouts are read.
    std::ofstream(folder.file("hud.json"), std::ios::trunc) << R"({"nodes": [{"name": "Score", "anchor": "middle"}]})";
    content::setLayoutFolder(folder.path());
    // The layout folder setting outlasts this test, so the destructor puts the shipped one back
    // even when a fatal check returns early. Declared after the temporary folder, it runs before
    // that one's destructor.
    struct Restore {
        std::string folder;
        ~Restore() { content::setLayoutFolder(folder); }
    } restore{shipped};
    {
        test_support::LogRecorder log;
        Harness harness{test_support::gameHarnessOptions()};
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        harness.step(120);
        auto* hitman = harness.find<player::Player1Controls>();
        ASSERT_NE(hitman, nullptr);
        // The replacement file has no fire button, so the reference stays unset, and the 120 steps
        // above have already run that way.
        EXPECT_EQ(hitman->fireButton.get(), nullptr);
        EXPECT_NE(harness.find<match::MasterScript>(), nullptr);
        int told = 0;
        for (const std::string& line : log.lines) {
            if (line.find("hud.json") != std::string::npos) {
                ++told;
                EXPECT_EQ(line, "interface: " + folder.file("hud.json") +
                                    ": node \"Score\": anchor: unknown anchor \"middle\" (known: bottom-left, bottom, "
                                    "bottom-right, left, center, right, top-left, top, top-right, stretch)");
            }
        }
        // Exactly one over the load and 120 steps: the fault is neither passed over in silence nor
        // repeated each frame.
        EXPECT_EQ(told, 1);
    }
}

}  // namespace
