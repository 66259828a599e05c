// Pictures of what tells a player the controls, saved next to the build for a look by eye
// (controls_*.png): the first run's card for the keys and the mouse, the HUD's key signs and pad
// signs, the pause menu's controls page with every binding, and the frame-rate counter.
#include <gtest/gtest.h>

#include <string>

#include "hud/ControlsCardScript.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

using namespace platform;

TEST(ControlsPicture, TheCardTheSignsThePageAndTheCounterAreDrawn) {
    test_support::PictureLevel level({.controlsCard = true});
    if (!level.available()) SKIP_WITHOUT_PICTURES() << level.harness.startError();
    auto* input = level.harness.engine().service<InputModule>();
    // Runs `frames` frames and saves the last.
    auto shoot = [&level](int frames, const char* name) {
        level.draw(frames);
        level.save(name);
    };
    auto* card = level.harness.find<hud::ControlsCardScript>();
    ASSERT_NE(card, nullptr);

    shoot(10, "controls_card_touch.png");
    input->inject(ScriptedInput{}.mouseMove({900.0f, 500.0f}));
    level.draw(130);  // past the wave banner
    ASSERT_TRUE(card->showing());
    level.save("controls_card_keys.png");

    input->inject(ScriptedInput{}.keyDown("f3"));
    level.draw(40);
    ASSERT_FALSE(card->showing());
    level.save("controls_hud_keys.png");  // with the frame-rate counter

    input->inject(ScriptedInput{}.keyUp("f3").padAdded(1).padButton(1, PadButton::B, true));
    level.step(2);
    input->inject(ScriptedInput{}.padButton(1, PadButton::B, false));
    shoot(2, "controls_hud_pad.png");

    auto* master = level.harness.find<match::MasterScript>();
    input->inject(ScriptedInput{}.button("Escape"));
    level.step(2);
    master->controlsPanel->setActive(true);
    shoot(2, "controls_page_pad.png");
    input->inject(ScriptedInput{}.keyDown("x"));
    shoot(2, "controls_page_keys.png");
    input->inject(ScriptedInput{}.touchDown(3, {300.0f, 300.0f}));
    shoot(2, "controls_page_touch.png");
    setLogToStderr(true);
}
