// Pictures of what tells a player the controls, saved next to the build for a look by eye
// (controls_*.png): the first run's card for the keys and the mouse, the HUD's key signs and pad
// signs, the pause menu's controls page with every binding, and the frame-rate counter.
#include <gtest/gtest.h>

#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "hud/ControlsCardScript.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "tests/support/pictures.h"

using namespace platform;

TEST(ControlsPicture, TheCardTheSignsThePageAndTheCounterAreDrawn) {
    setLogToStderr(false);
    Harness harness([] {
        HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        options.offscreenPictures = true;
        return options;
    }());
    Renderer* renderer = harness.engine().service<Renderer>();
    if (renderer == nullptr || !harness.startError().empty()) SKIP_WITHOUT_PICTURES() << harness.startError();
    harness.settings().set("level", "spawnEnabled", false);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kLevelScene);
    auto* input = harness.engine().service<InputModule>();
    auto save = [renderer](const char* name) {
        EXPECT_FALSE(renderer->saveScreenshot(std::string(OSTREL_BINARY_DIR) + "/" + name).has_value());
    };
    auto* card = harness.find<hud::ControlsCardScript>();
    ASSERT_NE(card, nullptr);

    harness.step(10);
    save("controls_card_touch.png");
    input->inject(ScriptedInput{}.mouseMove({900.0f, 500.0f}));
    harness.step(130);  // past the wave banner
    ASSERT_TRUE(card->showing());
    save("controls_card_keys.png");

    input->inject(ScriptedInput{}.keyDown("f3"));
    harness.step(40);
    ASSERT_FALSE(card->showing());
    save("controls_hud_keys.png");  // with the frame-rate counter

    input->inject(ScriptedInput{}.keyUp("f3").padAdded(1).padButton(1, PadButton::B, true));
    harness.step(2);
    input->inject(ScriptedInput{}.padButton(1, PadButton::B, false));
    harness.step(2);
    save("controls_hud_pad.png");

    auto* master = harness.find<match::MasterScript>();
    input->inject(ScriptedInput{}.button("Escape"));
    harness.step(2);
    master->controlsPanel->setActive(true);
    harness.step(2);
    save("controls_page_pad.png");
    input->inject(ScriptedInput{}.keyDown("x"));
    harness.step(2);
    save("controls_page_keys.png");
    input->inject(ScriptedInput{}.touchDown(3, {300.0f, 300.0f}));
    harness.step(2);
    save("controls_page_touch.png");
    setLogToStderr(true);
}
