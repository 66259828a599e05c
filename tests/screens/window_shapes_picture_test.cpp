// Offscreen pictures of the HUD, the pause menu's options page, the tally, the shop (a card
// selected, a purchase, no coins left) and the verdict in windows of every shape
// the game supports: 1280x720, 1920x1080, a phone's 2340x1080, a short 1280x400 strip and a
// portrait 720x1280. Each is saved for a look (OSTREL_SHOTS_DIR, else the build folder) as
// shape_<width>x<height>_<screen>.png, and each must come out at the window's size without a
// GL error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/profile_keys.h"
#include "match/MasterScript.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

namespace keys = frontend::profile_keys;

namespace {

struct Shape {
    int width;
    int height;
};

std::string shotsFolder() {
    const char* chosen = std::getenv("OSTREL_SHOTS_DIR");
    std::string folder = chosen != nullptr && *chosen != '\0' ? chosen : std::string(OSTREL_BINARY_DIR) + "/shapes";
    std::filesystem::create_directories(folder);
    return folder;
}

class WindowShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShapes, HudTallyShopAndVerdict) {
    const Shape shape = GetParam();
    test_support::PictureLevel level({.godMode = true,
                                      .spawning = true,
                                      .beforeLoad =
                                          [](platform::Harness& h) {
                                              h.profile().setInt(keys::kTotalHeadshots, 149);  // the beard unlocks in this run
                                          }},
                                     shape.width, shape.height);
    if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    match::MasterScript* master = level.master;
    const LevelPanels panels(level.harness);
    ASSERT_TRUE(master && panels.found());
    auto [tally, shop, verdict] = panels;

    const std::string folder = shotsFolder();
    const std::string prefix = "shape_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_";
    auto runUntil = [&](const std::function<bool()>& done) { return level.runUntil(done, 5000); };
    auto save = [&](const std::string& name) {
        level.draw();
        const platform::ImageData frame = level.renderer()->readFrame();
        EXPECT_EQ(frame.width, shape.width);
        EXPECT_EQ(frame.height, shape.height);
        EXPECT_EQ(level.renderer()->lastFrameStats().glError, 0u) << name;
        level.save(prefix + name + ".png", folder);
    };

    // The first gunmen walk in while the banner fades.
    level.step(420);
    save("hud");

    // The options page over the paused level, and back to play.
    master->EnableGameMenuThroughtouchButton();
    level.step();
    master->optionsMenu->setActive(true);
    level.step();
    save("pause_options");
    master->optionsMenu->setActive(false);
    master->DisableMenu();
    level.step(2);

    // The rest of the wave falls at once and the tally counts it.
    master->spawnEnabled = false;
    master->DEV_spawn_Enabled = false;
    tally->totalSpeedCount = 50;  // few frames: every offscreen frame costs
    clearWave(*master, 12, 3, 6, 2, 1);
    ASSERT_TRUE(runUntil([&] { return panels.tallyCounted(); }));
    level.step();
    save("tally");

    tally->continueButton->click();
    ASSERT_TRUE(runUntil([&] { return panels.shopOpen(); }));
    level.step(60);
    // Keys or a pad pick the middle card.
    level.harness.engine().service<platform::UiModule>()->setSelected(&shop->itemsInShop[1]->object());
    level.step(2);
    save("shop");
    shop->itemsInShop[0]->click();  // a purchase flashes its card
    level.step(3);
    save("shop_bought");
    master->coins = 0;
    level.step(30);
    save("shop_no_coins");

    shop->continueButton->click();
    level.step(25);
    startVerdict(
        *master, *verdict,
        {.score = 14234.0f, .kills = 80, .headshots = 20, .bodyShots = 41, .limbShots = 9, .executions = 3, .longShots = 0});
    ASSERT_TRUE(runUntil([&] { return verdict->pauseVerdictSequence; }));
    level.step();
    save("verdict_unlock");
    verdict->UnlockedItemPanel->getComponent<platform::Button>()->click();
    level.step(40);
    save("verdict_unlocked_item");
    verdict->UnlockedImageButton->click();
    ASSERT_TRUE(runUntil([&] { return verdict->ended(); }));
    level.step();
    save("verdict_sliders");
    verdict->continueFromSliderSystemButton->click();
    level.step(150);
    save("verdict");
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowShapes,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080}, Shape{1280, 400},
                                           Shape{720, 1280}),
                         shapeName);

}  // namespace
