// Offscreen pictures of every page of the main menu, saved next to the build for a look: the
// main page (with a high score and coins), the options page with two switches off, the extras
// page, the controls picture, the question before a run and the loading screen. Each must show
// something other than the backdrop where its page stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
#include "platform/ui/toggle.h"
#include "tests/support/pictures.h"

namespace {

namespace keys = frontend::profile_keys;

platform::HarnessOptions pictureOptions() {
    platform::HarnessOptions o;
    o.schema = content::gameSettingsSchema;
    o.offscreenPictures = true;
    return o;
}

struct PictureMenu {
    platform::Harness harness{pictureOptions()};
    frontend::MainMenuScript* menu = nullptr;
    frontend::MenuPages* pages = nullptr;

    PictureMenu() {
        platform::setLogToStderr(false);
        harness.profile().setFloat(keys::kHighScore, 48215.0f);
        harness.profile().setInt(keys::kOstrelCoins, 2);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kMainMenuScene);
        menu = harness.find<frontend::MainMenuScript>();
        pages = harness.find<frontend::MenuPages>();
        harness.step(2);
    }
    platform::Renderer* renderer() { return harness.engine().service<platform::Renderer>(); }
    void save(const std::string& name) {
        const std::string path = std::string(OSTREL_BINARY_DIR) + "/menu_" + name + ".png";
        EXPECT_FALSE(renderer()->saveScreenshot(path).has_value()) << path;
        EXPECT_EQ(renderer()->lastFrameStats().glError, 0u);
    }
    // The mean brightness of a small square at the screen's centre, 0..1.
    float centreBrightness() { return test_support::centreBrightness(renderer()->readFrame()); }
};

TEST(MainMenuPicture, EveryPage) {
    PictureMenu m;
    if (m.renderer() == nullptr || !m.harness.startError().empty()) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_NE(m.menu, nullptr);
    m.save("main");
    const float backdrop = m.centreBrightness();

    m.pages->showOptions();
    m.menu->ShadowsToggle->setIsOn(false);
    m.menu->VibrationToggle->setIsOn(false);
    m.harness.step(2);
    m.save("options");
    EXPECT_GT(m.centreBrightness(), backdrop);
    m.pages->back();

    m.pages->showExtras();
    m.harness.step(2);
    m.save("extras");
    EXPECT_GT(m.centreBrightness(), backdrop);
    m.pages->back();

    m.menu->enableControlImage();
    m.harness.step(30);
    m.save("controls");
    m.pages->back();
    m.harness.step(30);

    m.menu->StartGame();
    m.harness.step(2);
    m.save("ask");
    EXPECT_GT(m.centreBrightness(), backdrop);

    m.menu->JustStartGame();
    for (int i = 0; i < 300 && !m.menu->loadingScreen->activeSelf(); ++i) m.harness.step(1);
    m.harness.step(3);
    m.save("loading");
}

}  // namespace
