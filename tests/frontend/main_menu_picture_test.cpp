// Offscreen pictures of every page of the main menu, saved next to the build for a look: the
// splash (the engine logo, a splash picture, the fade), the main page (with a high score and
// coins), the options page with two switches off, each of the extras page's five sub-pages and
// the gallery's second page, the controls picture, the question before a run and the loading
// screen. Each must show something other than the backdrop where its page stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/ARTrblb.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

namespace {

namespace keys = frontend::profile_keys;

struct PictureMenu : test_support::MenuFixture {
    PictureMenu()
        : MenuFixture(
              [](platform::Harness& h) {
                  h.profile().setFloat(keys::kHighScore, 48215.0f);
                  h.profile().setInt(keys::kOstrelCoins, 2);
              },
              test_support::pictureHarnessOptions()) {}
    void runSplashOut() {
        finishSplash();
        harness.step(2);
    }
    // Selects an extras entry, as the pointer over it or the keys would.
    void showExtra(const char* entry) {
        harness.engine().service<platform::UiModule>()->setSelected(
            menu->object().scene().find("ExtrasPage")->find(std::string("Tabs/") + entry));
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
    m.harness.step(2);
    m.save("splash_logo");
    m.harness.step(60);  // a third of the way through the pictures
    m.save("splash_picture");
    EXPECT_GT(m.centreBrightness(), 0.05f) << "a splash picture covers the menu";
    m.harness.step(120);  // the fade to the menu
    m.save("splash_fade");
    m.runSplashOut();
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
    m.save("extras_art");
    EXPECT_GT(m.centreBrightness(), backdrop);
    auto* gallery = m.harness.find<frontend::ARTrblb>();
    ASSERT_NE(gallery, nullptr);
    gallery->GoRight();
    m.harness.step(90);
    m.save("extras_art_2");
    EXPECT_GT(m.centreBrightness(), backdrop);
    for (const char* entry : {"Community", "Update", "Design", "Log"}) {
        m.showExtra(entry);
        m.save(std::string("extras_") + entry);
        EXPECT_GT(m.centreBrightness(), backdrop) << entry;
    }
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
