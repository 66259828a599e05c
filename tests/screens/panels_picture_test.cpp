// Offscreen pictures of the panels, saved next to the build for a look: the tally, the shop
// with its three cards, the verdict with its sliders, the unlock announcement and the
// main menu (scene 0). Each picture must show its panel over the level.
#include <gtest/gtest.h>

#include <string>

#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/runtime/services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"
#include "tests/support/pictures.h"

namespace keys = frontend::profile_keys;

namespace {

struct PictureLevel : LevelWithPanels {
    using LevelWithPanels::LevelWithPanels;
    platform::Renderer* renderer() { return harness.engine().service<platform::Renderer>(); }

    // Draws one frame and saves it. Only the frames saved are drawn (every offscreen frame
    // costs, and the run between them is the same drawn or not).
    void save(const std::string& name) {
        platform::Renderer* r = renderer();
        ASSERT_NE(r, nullptr);
        r->holdDrawing(false);
        harness.step(1);
        r->holdDrawing(true);
        const std::string path = std::string(OSTREL_BINARY_DIR) + "/panel_" + name + ".png";
        EXPECT_FALSE(r->saveScreenshot(path).has_value()) << path;
        EXPECT_EQ(r->lastFrameStats().glError, 0u);
    }
    // The mean brightness of a small square at the screen's centre, 0..1.
    float centreBrightness() { return test_support::centreBrightness(renderer()->readFrame()); }
};

platform::HarnessOptions withPictures(platform::HarnessOptions options) {
    options.offscreenPictures = true;
    return options;
}

bool offscreenAvailable(PictureLevel& level) { return level.renderer() != nullptr && level.harness.startError().empty(); }

}  // namespace

TEST(PanelsPicture, TallyShopVerdictAndUnlock) {
    PictureLevel level(
        [](platform::Harness& h) {
            h.profile().setInt(keys::kTotalHeadshots, 148);
            h.profile().setInt(keys::kTotalBodyshots, 37);
            h.profile().setInt(keys::kTotalLongShots, 12);
        },
        withPictures);
    if (!offscreenAvailable(level)) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    level.renderer()->holdDrawing(true);

    level.harness.step(30);
    level.clearWave(9, 4, 3, 2, 1);
    ASSERT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }));
    level.harness.step(1);
    level.save("tally");
    EXPECT_LT(level.centreBrightness(), 0.35f) << "the tally's dark card lies over the middle";

    level.tally->continueButton->click();
    ASSERT_TRUE(level.runUntil([&] { return level.shop->itemsInShop[2] && level.continueShown(level.shop->continueButton); }));
    level.harness.step(150);  // the line is typed
    level.save("shop");

    level.shop->continueButton->click();
    level.harness.step(30);
    level.master->score = 23456.0f;
    level.master->TotalKillsMade = 61;
    level.master->TotalHeadshotsMade = 5;
    level.master->TotalBodyShotsMade = 30;
    level.master->TotalLimbShotsMade = 12;
    level.master->TotalExecutionsMade = 4;
    level.master->TotalLongShotsMade = 9;
    level.master->verdictPanelEnabled = true;
    level.master->startSequence(level.verdict->ProcessVerdict(false));
    screens::VerdictSystemScript& v = *level.verdict;
    v.speedCount = 8.0f;  // quicker counting keeps the offscreen frames few
    v.sliderSpeedCount = 8.0f;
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
    platform::Settings settings(content::gameSettingsSchema());
    settings.set("development", "GodMode", true);
    settings.set("level", "spawnEnabled", false);
    settings.set("help", "controlsCard", false);  // pictures of the level itself
    std::unique_ptr<platform::ProfileStore> profile = platform::ProfileStore::inMemory();
    profile->setInt(keys::kTotalHeadshots, 120);
    platform::Engine engine(platform::EngineOptions{});
    std::string error = platform::installEngineServices(engine, settings, *profile, platform::ServiceOptions{});
    ASSERT_TRUE(error.empty()) << error;
    platform::RendererOptions pictures;
    pictures.offscreen = true;
    pictures.width = 2340;
    pictures.height = 1080;
    error = platform::installRenderer(engine, pictures);
    if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;
    content::registerGameScenes(engine);
    engine.replaceSceneNow(content::kLevelScene);
    auto* master = engine.scene().findObjectOfType<match::MasterScript>(true);
    auto* tally = engine.scene().findObjectOfType<screens::CurrencyMenuScript>(true);
    auto* shop = engine.scene().findObjectOfType<screens::ShopMenuScript>(true);
    auto* verdict = engine.scene().findObjectOfType<screens::VerdictSystemScript>(true);
    ASSERT_TRUE(master && tally && shop && verdict);
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) engine.runFrame();
        return done();
    };
    platform::Renderer* r = engine.service<platform::Renderer>();
    ASSERT_NE(r, nullptr);
    r->holdDrawing(true);  // only the frames saved are drawn
    auto save = [&](const std::string& name) {
        r->holdDrawing(false);
        engine.runFrame();
        r->holdDrawing(true);
        const platform::ImageData frame = r->readFrame();
        EXPECT_EQ(frame.width, 2340);
        EXPECT_EQ(frame.height, 1080);
        EXPECT_FALSE(r->saveScreenshot(std::string(OSTREL_BINARY_DIR) + "/panel_phone_" + name + ".png").has_value());
    };
    engine.runFrames(5);
    tally->totalSpeedCount = 50;  // few frames: every offscreen frame costs
    master->killsMade = 12;
    master->headshotsMade = 3;
    master->ENEMIES_KILLED_IN_WAVE = master->ENEMIES_IN_WAVE;
    master->WaveSystem();
    ASSERT_TRUE(runUntil([&] { return tally->continueButton->object().activeInHierarchy(); }));
    engine.runFrame();
    save("tally");
    tally->continueButton->click();
    ASSERT_TRUE(runUntil([&] { return shop->itemsInShop[2] && shop->continueButton->object().activeInHierarchy(); }));
    engine.runFrames(60);
    save("shop");
    shop->continueButton->click();
    engine.runFrames(25);
    master->score = 14234.0f;
    master->TotalKillsMade = 80;
    master->TotalHeadshotsMade = 20;
    master->verdictPanelEnabled = true;
    verdict->speedCount = 8.0f;
    verdict->sliderSpeedCount = 8.0f;
    master->startSequence(verdict->ProcessVerdict(false));
    ASSERT_TRUE(runUntil([&] { return verdict->ended(); }));
    verdict->continueFromSliderSystemButton->click();
    engine.runFrames(150);
    save("verdict");
}
