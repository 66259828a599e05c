// What tells a player which control does what: the HUD buttons' key signs, the first run's
// controls card, the frame-rate counter, the verdict's prompts and the pause menu's controls page,
// each following the device last used and the live bindings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/ButtonKeySign.h"
#include "hud/ControlsCardScript.h"
#include "hud/DevicePrompt.h"
#include "match/ControlsPanelScript.h"
#include "match/MasterScript.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_rate_counter.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "screens/VerdictSystemScript.h"
#include "tests/support/level_fixture.h"

using namespace platform;

namespace {

// The level these tests share. The controls card is off unless a test asks for it, and `configure`
// is passed on as beforeLoad, so a test can change a setting before the level's components read
// it.
struct HelpLevel : test_support::Level {
    explicit HelpLevel(bool card = false, std::function<void(Harness&)> configure = {})
        : test_support::Level({.openingFrames = 2, .controlsCard = card, .beforeLoad = std::move(configure)}) {}
    InputModule& input() { return *harness.engine().service<InputModule>(); }
    void inject(const ScriptedInput& in) { input().inject(in); }
    // The letters on a HUD button's sign; empty while it is hidden.
    std::string sign(const Ref<Button>& button) {
        // A missing component, a missing sign object and a hidden sign all come back as an empty
        // string. An expected "" therefore proves only that nothing is signed; the checks that
        // expect letters prove that the component is there.
        const auto* s = button->object().getComponent<hud::ButtonKeySign>();
        if (s == nullptr || s->sign.get() == nullptr || !s->sign->activeSelf()) return {};
        return s->text->text;
    }
};

}  // namespace

// One level goes through touch, keyboard, pad, mouse, touch and a rebound key. Each step starts
// from the device the step before left behind, so the order of the steps matters.
TEST(ControlsHelp, HudButtonsSignTheBindingOfTheDeviceLastUsed) {
    HelpLevel level;
    player::Player1Controls& p = *level.player;
    EXPECT_EQ(level.sign(p.fireButton), "") << "a touch screen shows the buttons alone";

    // X is neither of the two keys the signs name: a press of another key is enough to turn them
    // to the keyboard. Down and up go in together, so no key stays held for the later steps.
    level.inject(ScriptedInput{}.keyDown("x").keyUp("x"));
    level.step(2);
    EXPECT_EQ(level.sign(p.fireButton), "Space");
    EXPECT_EQ(level.sign(p.actionButton), "G");
    level.step(6);  // the stop swipe the key made is a touch of the game's own
    EXPECT_EQ(level.sign(p.fireButton), "Space") << "the keys' own swipes leave the device as it was";

    // The pad is added under id 3 before its button is pressed. Y is never let go, yet the mouse
    // and the touch below still change the signs: the newest input counts, not what is being held.
    level.inject(ScriptedInput{}.padAdded(3).padButton(3, PadButton::Y, true));
    level.step(2);
    EXPECT_EQ(level.sign(p.fireButton), "RT");
    EXPECT_EQ(level.sign(p.actionButton), "LT");

    // Moving the mouse is enough, without a click.
    level.inject(ScriptedInput{}.mouseMove({300.0f, 300.0f}));
    level.step();
    EXPECT_EQ(level.sign(p.fireButton), "Space") << "a mouse player has the keyboard at hand";

    level.inject(ScriptedInput{}.touchDown(9, {1500.0f, 800.0f}));
    level.step();
    EXPECT_EQ(level.sign(p.fireButton), "");

    // The list holds a key and a pad button, and the sign picks the entry for the device in use.
    // The press of M does two jobs: it takes the device back from touch to the keyboard, and it is
    // the newly bound key itself.
    level.input().setBindings("Fire", {"key:m", "pad:a"});
    level.inject(ScriptedInput{}.keyDown("m"));
    level.step(2);
    EXPECT_EQ(level.sign(p.fireButton), "M") << "the sign reads the live bindings";
}

TEST(ControlsHelp, TheControlsCardOpensAFirstRunAndAnyPressPutsItAway) {
    HelpLevel level(true);
    auto* card = level.harness.find<hud::ControlsCardScript>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->showing());
    EXPECT_FALSE(card->holdsTheLevel) << "a headless run plays on under the card";
    card->holdsTheLevel = true;  // as in a window
    level.step();                // from the next frame on
    EXPECT_NE(card->controls->text.find("Drag the stick"), std::string::npos) << card->controls->text;
    EXPECT_EQ(card->hint->text, "Tap anywhere to play");

    // A mouse moved over it is no press: the card turns to the keys and the mouse.
    level.inject(ScriptedInput{}.mouseMove({500.0f, 500.0f}));
    // Game time is read before the 20 frames run. At 1/60 s a frame they would add a third of a
    // second if the level ran, so the limit of 0.001 allows for rounding alone. The same frames
    // take the card past its first quarter second, within which a press does not close it.
    const double gameTime = level.harness.engine().time().time();
    level.step(20);
    ASSERT_TRUE(card->showing());
    EXPECT_LT(level.harness.engine().time().time() - gameTime, 0.001) << "the level holds still while the card is up";
    EXPECT_NE(card->controls->text.find("Space"), std::string::npos) << card->controls->text;
    EXPECT_NE(card->controls->text.find("Mouse"), std::string::npos) << card->controls->text;
    EXPECT_EQ(card->hint->text, "Press any key to play");

    // Space is also the key the fire button signs, so this one press has to close the card and
    // reach the hitman as well.
    level.inject(ScriptedInput{}.keyDown("space"));
    level.step(2);
    EXPECT_FALSE(card->showing());
    EXPECT_FALSE(level.harness.settings().getBool("help", "controlsCard")) << "not shown again";
    level.step(10);
    EXPECT_EQ(level.player->ammo, 6) << "the press that put it away played too";
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 1.0f) << "and the level goes on";

    // With the setting off the component is still in the level and only stays hidden, which is why
    // the search must find it here too.
    HelpLevel seen(false);
    auto* none = seen.harness.find<hud::ControlsCardScript>();
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->showing()) << "with the setting off the card stays away";
}

// The card ignores presses that come too early. Three frames are 0.05 s, well inside the quarter
// second; the 20 frames after the release add a third of a second, so the second touch comes late
// enough to count.
TEST(ControlsHelp, ThePressThatStartedTheRunDoesNotPutTheCardAway) {
    HelpLevel level(true);
    auto* card = level.harness.find<hud::ControlsCardScript>();
    ASSERT_NE(card, nullptr);
    level.inject(ScriptedInput{}.touchDown(4, {1500.0f, 500.0f}));
    level.step(3);
    EXPECT_TRUE(card->showing()) << "a press in its first quarter second";
    level.inject(ScriptedInput{}.touchUp(4, {1500.0f, 500.0f}));
    level.step(20);
    // A new finger id after the first was lifted makes this a fresh press, not the old one carried
    // on.
    level.inject(ScriptedInput{}.touchDown(5, {1500.0f, 500.0f}));
    level.step();
    EXPECT_FALSE(card->showing());
}

TEST(ControlsHelp, TheFrameRateKeyShowsAndHidesTheCounter) {
    HelpLevel level;
    auto* counter = level.harness.find<FrameRateCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->shown());
    EXPECT_FALSE(counter->text->enabled());
    level.inject(ScriptedInput{}.keyDown("f3"));
    // Forty frames are two thirds of a second, time for the counter to work out a figure. F3 stays
    // down throughout and the counter must still be up at the end.
    level.step(40);
    EXPECT_TRUE(counter->shown());
    EXPECT_TRUE(level.harness.settings().getBool("ui", "showFrameRate"));
    EXPECT_EQ(counter->text->text, "60 FPS") << "headless frames are 1/60 s";
    // The release gets a frame of its own, so that the next keyDown is a new press and turns the
    // counter off again.
    level.inject(ScriptedInput{}.keyUp("f3"));
    level.step();
    level.inject(ScriptedInput{}.keyDown("f3"));
    level.step();
    EXPECT_FALSE(counter->shown());
    EXPECT_FALSE(counter->text->enabled());

    // The setting is written before the level loads and no key is pressed, so the counter can only
    // have taken its state from there.
    HelpLevel shown(false, [](Harness& h) { h.settings().set("ui", "showFrameRate", true); });
    EXPECT_TRUE(shown.harness.find<FrameRateCounter>()->shown()) << "the setting shows it from the start";
}

TEST(ControlsHelp, TheVerdictsPromptsNameTheKeyOrPadButton) {
    HelpLevel level;
    auto* verdict = level.harness.find<screens::VerdictSystemScript>();
    ASSERT_NE(verdict, nullptr);
    Button* picture = verdict->UnlockedImageButton.get();
    ASSERT_NE(picture, nullptr);
    // The picture is switched on and made interactable by hand, which saves playing a run through
    // to its verdict.
    picture->object().setActive(true);
    picture->interactable = true;
    Text* hint = nullptr;
    for (Object* child : picture->object().children()) {
        if (child->name() == "Hint") hint = child->getComponent<Text>();
    }
    ASSERT_NE(hint, nullptr);
    level.step(2);
    EXPECT_EQ(hint->text, "Tap to carry on") << "the layout's own words on a touch screen";

    // X only makes the keyboard the device in use; the prompt then names Return, the key that
    // carries on, not the key that was pressed.
    level.inject(ScriptedInput{}.keyDown("x"));
    level.step(2);
    EXPECT_EQ(hint->text, "Press Return to carry on");
    int clicks = 0;
    picture->onClick.add([&clicks] { ++clicks; });
    // Return stays down for both frames and must still count as a single click.
    level.inject(ScriptedInput{}.keyDown("return"));
    level.step(2);
    EXPECT_EQ(clicks, 1) << "the key named presses the button";

    // Pad X is pressed and the prompt says Pad A, for the same reason: the press picks the device,
    // the binding picks the name.
    level.inject(ScriptedInput{}.padAdded(2).padButton(2, PadButton::X, true));
    level.step(2);
    EXPECT_EQ(hint->text, "Press Pad A to carry on");

    // The unlock announcement's line, deeper in its card.
    Object* announcement = verdict->UnlockedItemPanel.get();
    ASSERT_NE(announcement, nullptr);
    picture->object().setActive(false);
    announcement->setActive(true);
    level.inject(ScriptedInput{}.keyDown("g"));
    level.step(2);
    const Text* line = nullptr;
    // Searches the whole tree below the card, since this line is not a direct child as the
    // picture's hint was. It is a std::function because a plain lambda cannot call itself by name.
    // If several nodes were called "Hint", the last one visited would win.
    std::function<void(Object&)> look = [&](Object& o) {
        if (o.name() == "Hint") line = o.getComponent<Text>();
        for (Object* child : o.children()) look(*child);
    };
    look(*announcement);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "It joins the shop from your next run.\nPress Return to see it.");
}

TEST(ControlsHelp, TheControlsPageListsEveryKeyAndPadBinding) {
    HelpLevel level;
    // Escape opens the pause menu; the controls page is then switched on directly instead of
    // through the menu's own buttons.
    level.inject(ScriptedInput{}.button("Escape"));
    level.step(2);
    level.master->controlsPanel->setActive(true);
    level.inject(ScriptedInput{}.keyDown("x"));
    level.step(2);
    auto* page = level.master->controlsPanel->getComponent<match::ControlsPanelScript>();
    ASSERT_NE(page, nullptr);
    // Both are references to the page's live strings, so they change when the page is rewritten.
    // The two loops have to run before the touch further down, which empties the pad column.
    const std::string& keys = page->controls->text;
    const std::string& pad = page->padControls->text;
    for (const char* binding : {"I / K / L / J / Mouse",
                                "Space / Left click on the scene",
                                "D",
                                "A",
                                "E",
                                "Q",
                                "X",
                                "Z",
                                "F",
                                "G",
                                "H",
                                "O",
                                "Left Ctrl / Right Ctrl",
                                "Left Shift",
                                "P / Escape",
                                "Return",
                                "Backspace",
                                "F3",
                                "F12",
                                "F11 / Alt+Enter"}) {
        // The line break pins the end of the binding. A bare "E" would be found inside "P /
        // Escape", but "E\n" is not, so each short key needs a line that ends with it.
        EXPECT_NE(keys.find(std::string(binding) + "\n"), std::string::npos) << binding << " in\n" << keys;
    }
    for (const char* binding : {"Pad left stick", "Pad right trigger", "Pad d-pad right", "Pad left stick click", "Pad Y",
                                "Pad left trigger", "Pad X", "Pad right shoulder", "Pad Start / Pad Back", "Pad A", "Pad B"}) {
        // Here the line break keeps "Pad left stick" from being satisfied by "Pad left stick
        // click".
        EXPECT_NE(pad.find(std::string(binding) + "\n"), std::string::npos) << binding << " in\n" << pad;
    }
    EXPECT_EQ(page->heading->text, "EVERY KEY, MOUSE AND PAD BINDING");

    // A touch swaps the whole page: the heading and the text change, and the pad column is
    // emptied, not left with its old lines.
    level.inject(ScriptedInput{}.touchDown(3, {900.0f, 900.0f}));
    level.step();
    EXPECT_EQ(page->heading->text, "TOUCH");
    EXPECT_NE(page->controls->text.find("Drag the stick at the lower left"), std::string::npos);
    EXPECT_EQ(page->padControls->text, "");
}
