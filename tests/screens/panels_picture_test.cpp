// Offscreen pictures of the panels, saved next to the build for a look: the tally, the shop
// with its three cards, the verdict with its sliders, the unlock announcement and the
// main menu (scene 0). Each picture must show its panel over the level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/profile_keys.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

namespace keys = frontend::profile_keys;

namespace {

// The panels over the level, drawn offscreen (only the frames saved are drawn).
struct PanelLevel : LevelWithPanels, test_support::HeldDrawing {
    explicit PanelLevel(const std::function<void(platform::Harness&)>& beforeLoad)
        : LevelWithPanels(beforeLoad, test_support::withPictures), HeldDrawing(harness) {}

    // Draws one frame and saves it.
    void save(const std::string& name) {
        ASSERT_NE(renderer(), nullptr);
        draw();
        HeldDrawing::save("panel_" + name + ".png");
        EXPECT_EQ(renderer()->lastFrameStats().glError, 0u);
    }
    // The mean brightness of a small square at the screen's centre, 0..1.
    float centreBrightness() { return test_support::centreBrightness(renderer()->readFrame()); }
};

}  // namespace

TEST(PanelsPicture, TallyShopVerdictAndUnlock) {
    PanelLevel level([](platform::Harness& h) {
        h.profile().setInt(keys::kTotalHeadshots, 148);
        h.profile().setInt(keys::kTotalBodyshots, 37);
        h.profile().setInt(keys::kTotalLongShots, 12);
    });
    if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();

    level.harness.step(30);
    level.clearWave(9, 4, 3, 2, 1);
    ASSERT_TRUE(level.runUntil([&] { return level.tallyCounted(); }));
    level.harness.step(1);
    level.save("tally");
    EXPECT_LT(level.centreBrightness(), 0.35f) << "the tally's dark card lies over the middle";

    level.tally->continueButton->click();
    ASSERT_TRUE(level.runUntil([&] { return level.shopOpen(); }));
    level.harness.step(150);  // the line is typed
    level.save("shop");

    level.shop->continueButton->click();
    level.harness.step(30);
    screens::VerdictSystemScript& v = level.startVerdict();
    ASSERT_TRUE(level.runUntil([&] { return v.pauseVerdictSequence; }));
    level.harness.step(1);
    level.save("unlock_announced");
    v.UnlockedItemPanel->getComponent<platform::Button>()->click();
    level.harness.step(130);
    level.save("unlock_item");
    v.UnlockedImageButton->click();
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    level.harness.step(1);
    level.save("verdict_sliders");
    v.continueFromSliderSystemButton->click();
    level.harness.step(600);  // the line is typed
    level.save("verdict");
    v.continueButton->click();
    ASSERT_TRUE(level.runUntil([&] { return level.harness.engine().activeSceneIndex() == 0; }, 30));
    level.harness.step(3);
    level.save("scene0_main_menu");
}

// The same panels on a phone held sideways (2340 x 1080): the canvas keeps its height, so the
// extra width must leave every panel whole and centred.
TEST(PanelsPicture, OnAPhoneShapedScreen) {
    test_support::PictureLevel level(
        {.godMode = true, .beforeLoad = [](platform::Harness& h) { h.profile().setInt(keys::kTotalHeadshots, 120); }}, 2340,
        1080);
    if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    match::MasterScript* master = level.master;
    const LevelPanels panels(level.harness);
    ASSERT_TRUE(master && panels.found());
    auto [tally, shop, verdict] = panels;
    auto runUntil = [&](const std::function<bool()>& done) { return level.runUntil(done, 5000); };
    auto save = [&](const std::string& name) {
        level.draw();
        const platform::ImageData frame = level.renderer()->readFrame();
        EXPECT_EQ(frame.width, 2340);
        EXPECT_EQ(frame.height, 1080);
        level.save("panel_phone_" + name + ".png");
    };
    level.step(5);
    tally->totalSpeedCount = 50;  // few frames: every offscreen frame costs
    clearWave(*master, 12, 3, 0, 0, 0);
    ASSERT_TRUE(runUntil([&] { return panels.tallyCounted(); }));
    level.step();
    save("tally");
    tally->continueButton->click();
    ASSERT_TRUE(runUntil([&] { return panels.shopOpen(); }));
    level.step(60);
    save("shop");
    shop->continueButton->click();
    level.step(25);
    startVerdict(
        *master, *verdict,
        {.score = 14234.0f, .kills = 80, .headshots = 20, .bodyShots = 0, .limbShots = 0, .executions = 0, .longShots = 0});
    ASSERT_TRUE(runUntil([&] { return verdict->ended(); }));
    verdict->continueFromSliderSystemButton->click();
    level.step(150);
    save("verdict");
}
