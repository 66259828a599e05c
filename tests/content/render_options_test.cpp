// The picture rows of the main menu's options page: a change by keys, a tap and a drag is drawn
// so from the next frame (the renderer takes it at once, no restart), and is kept in the
// player's settings file once the rows rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "content/render_options.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "tests/support/pictures.h"
#include "tests/support/players_settings.h"

namespace fs = std::filesystem;

namespace {

platform::HarnessOptions drawnMenu() {
    platform::HarnessOptions o;
    o.schema = content::gameSettingsSchema;
    o.offscreenPictures = true;
    return o;
}

}  // namespace

TEST(RenderOptions, AChangeIsDrawnAtOnceAndKeptInThePlayersSettings) {
    platform::setLogToStderr(false);
    platform::Harness harness(drawnMenu());
    auto* renderer = harness.engine().service<platform::Renderer>();
    if (renderer == nullptr || !harness.startError().empty()) SKIP_WITHOUT_PICTURES() << "no offscreen GL here";
    const fs::path file = test_support::usePlayersSettingsFile(harness);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kMainMenuScene);
    auto* menu = harness.find<frontend::MainMenuScript>();
    auto* pages = harness.find<frontend::MenuPages>();
    auto* options = harness.find<content::RenderOptions>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(options, nullptr);
    auto& input = *harness.engine().service<platform::InputModule>();
    auto& ui = *harness.engine().service<platform::UiModule>();
    input.inject(platform::ScriptedInput{}.keyDown("space"));  // past the splash
    for (int i = 0; i < 600 && menu->splashScreenLock; ++i) harness.step(1);
    pages->showOptions();
    harness.step(2);
    EXPECT_EQ(options->qualityValue->text, "MEDIUM") << "the page shows the setting";
    EXPECT_EQ(options->resolutionValue->text, "100%");
    EXPECT_TRUE(options->antialiasing->isOn());

    // Keys: the quality row selected, one step to the right.
    ui.setSelected(&options->quality->object());
    input.inject(platform::ScriptedInput{}.keyDown("right"));
    harness.step(1);
    input.inject(platform::ScriptedInput{}.keyUp("right"));
    harness.step(1);
    EXPECT_EQ(options->qualityValue->text, "HIGH");
    EXPECT_EQ(renderer->renderSettings().quality, platform::RenderQuality::High) << "applied without a restart";
    // A tap on the switch, a drag of the detail.
    options->antialiasing->setIsOn(false);
    options->resolution->setValue(0.75f);
    harness.step(1);
    EXPECT_FALSE(renderer->renderSettings().antialiasing);
    EXPECT_FLOAT_EQ(renderer->renderSettings().resolutionScale, 0.75f);
    EXPECT_EQ(options->resolutionValue->text, "75%");
    EXPECT_EQ(renderer->lastFrameStats().glError, 0u);
    EXPECT_FALSE(fs::exists(file)) << "not written while the rows move";

    harness.step(40);  // more than half a second at rest
    EXPECT_FALSE(options->unsaved());
    const nlohmann::json kept = test_support::readJsonFile(file);
    ASSERT_TRUE(kept.is_object()) << file;
    EXPECT_EQ(kept["render"]["quality"], "high");
    EXPECT_EQ(kept["render"]["antialiasing"], false);
    EXPECT_FLOAT_EQ(kept["render"]["resolutionScale"].get<float>(), 0.75f);
    platform::setLogToStderr(true);
}
