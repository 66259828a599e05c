// Offscreen pictures of the HUD, the tally, the shop (a card selected, a purchase, no coins left)
// and the verdict in windows of every shape
// the game supports: 1280x720, 1920x1080, a phone's 2340x1080, a short 1280x400 strip and a
// portrait 720x1280. Each is saved for a look (OSTREL_SHOTS_DIR, else the build folder) as
// shape_<width>x<height>_<screen>.png, and each must come out at the window's size without a
// GL error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/profile_keys.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/services.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"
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
    platform::setLogToStderr(false);
    platform::Settings settings(content::gameSettingsSchema());
    settings.set("development", "GodMode", true);
    settings.set("help", "controlsCard", false);  // the first-run card would cover every picture
    std::unique_ptr<platform::ProfileStore> profile = platform::ProfileStore::inMemory();
    profile->setInt(keys::kTotalHeadshots, 149);  // the beard unlocks in this run
    platform::Engine engine(platform::EngineOptions{});
    std::string error = platform::installEngineServices(engine, settings, *profile, platform::ServiceOptions{});
    ASSERT_TRUE(error.empty()) << error;
    platform::RendererOptions pictures;
    pictures.offscreen = true;
    pictures.width = shape.width;
    pictures.height = shape.height;
    error = platform::installRenderer(engine, pictures);
    if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;
    content::registerGameScenes(engine);
    engine.replaceSceneNow(content::kLevelScene);
    auto* master = engine.scene().findObjectOfType<match::MasterScript>(true);
    auto* tally = engine.scene().findObjectOfType<screens::CurrencyMenuScript>(true);
    auto* shop = engine.scene().findObjectOfType<screens::ShopMenuScript>(true);
    auto* verdict = engine.scene().findObjectOfType<screens::VerdictSystemScript>(true);
    ASSERT_TRUE(master && tally && shop && verdict);

    const std::string folder = shotsFolder();
    const std::string prefix = folder + "/shape_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_";
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) engine.runFrame();
        return done();
    };
    // Only the frames saved are drawn: every offscreen frame costs, and the run between them
    // is the same drawn or not.
    platform::Renderer* r = engine.service<platform::Renderer>();
    ASSERT_NE(r, nullptr);
    r->holdDrawing(true);
    auto save = [&](const std::string& name) {
        r->holdDrawing(false);
        engine.runFrame();
        r->holdDrawing(true);
        const platform::ImageData frame = r->readFrame();
        EXPECT_EQ(frame.width, shape.width);
        EXPECT_EQ(frame.height, shape.height);
        EXPECT_EQ(r->lastFrameStats().glError, 0u) << name;
        EXPECT_FALSE(r->saveScreenshot(prefix + name + ".png").has_value()) << prefix << name;
    };

    // The first gunmen walk in while the banner fades.
    engine.runFrames(420);
    save("hud");

    // The rest of the wave falls at once and the tally counts it.
    master->spawnEnabled = false;
    master->DEV_spawn_Enabled = false;
    tally->totalSpeedCount = 50;  // few frames: every offscreen frame costs
    master->killsMade = 12;
    master->headshotsMade = 3;
    master->bodyShotsMade = 6;
    master->limbShotsMade = 2;
    master->executionsMade = 1;
    master->ENEMIES_KILLED_IN_WAVE = master->ENEMIES_IN_WAVE;
    master->WaveSystem();
    ASSERT_TRUE(runUntil([&] { return tally->continueButton->object().activeInHierarchy(); }));
    engine.runFrame();
    save("tally");

    tally->continueButton->click();
    ASSERT_TRUE(runUntil([&] { return shop->itemsInShop[2] && shop->continueButton->object().activeInHierarchy(); }));
    engine.runFrames(60);
    // Keys or a pad pick the middle card.
    engine.service<platform::UiModule>()->setSelected(&shop->itemsInShop[1]->object());
    engine.runFrames(2);
    save("shop");
    shop->itemsInShop[0]->click();  // a purchase flashes its card
    engine.runFrames(3);
    save("shop_bought");
    master->coins = 0;
    engine.runFrames(30);
    save("shop_no_coins");

    shop->continueButton->click();
    engine.runFrames(25);
    master->score = 14234.0f;
    master->TotalKillsMade = 80;
    master->TotalHeadshotsMade = 20;
    master->TotalBodyShotsMade = 41;
    master->TotalLimbShotsMade = 9;
    master->TotalExecutionsMade = 3;
    master->verdictPanelEnabled = true;
    verdict->speedCount = 8.0f;
    verdict->sliderSpeedCount = 8.0f;
    master->startSequence(verdict->ProcessVerdict(false));
    ASSERT_TRUE(runUntil([&] { return verdict->pauseVerdictSequence; }));
    engine.runFrame();
    save("verdict_unlock");
    verdict->UnlockedItemPanel->getComponent<platform::Button>()->click();
    engine.runFrames(40);
    save("verdict_unlocked_item");
    verdict->UnlockedImageButton->click();
    ASSERT_TRUE(runUntil([&] { return verdict->ended(); }));
    engine.runFrame();
    save("verdict_sliders");
    verdict->continueFromSliderSystemButton->click();
    engine.runFrames(150);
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
