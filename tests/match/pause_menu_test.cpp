// The pause menu over the real level: the menu keys and pages, the freeze under the tally, the
// fire and action buttons after a panel, the side indicators, the bodies switch, the pause
// button's vibration, restarting and leaving, the options stored at once, the picture rows, the
// development keys and a lost focus.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/render_options.h"
#include "frontend/profile_keys.h"
#include "match/MiddleEnemyIndicatorScript.h"
#include "match/scene_change.h"
#include "platform/core/scene.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screen_effects.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/players_settings.h"

using platform::ScriptedInput;
namespace keys = frontend::profile_keys;

namespace {

// The constructors are inherited so that a test can hand in a function that prepares the harness,
// such as stored profile values or settings, before the level reads them. The director, player and
// tally are plain pointers of the base: after the level is loaded again they point to destroyed
// objects until refind() is called.
struct PausedLevel : LevelWithPanels {
    using LevelWithPanels::LevelWithPanels;

    platform::InputModule& input() { return *harness.engine().service<platform::InputModule>(); }
    // The input counts for the one frame stepped here. Called without an argument it is a frame in
    // which nothing new is pressed.
    void frame(const ScriptedInput& in = {}) {
        input().inject(in);
        harness.step(1);
    }
    // A press and its release: a button held in two frames in a row goes down only once.
    void press(const char* name) {
        frame(ScriptedInput{}.button(name));
        frame();
    }
    // A key pressed and let go.
    void key(const char* name) {
        // Unlike the named buttons of press(), a key goes up through an event of its own, so its
        // release is injected as well.
        frame(ScriptedInput{}.keyDown(name));
        frame(ScriptedInput{}.keyUp(name));
    }
    // An empty reference counts as not shown, and so does a page that is active itself under a
    // parent that is switched off.
    bool shown(const platform::Ref<platform::Object>& page) const { return page && page->activeInHierarchy(); }
    float timeScale() { return harness.engine().time().timeScale(); }
    platform::Object* selected() { return harness.engine().service<platform::UiModule>()->selected(); }
    // The level again after a restart: the old director is gone, a new one stands.
    void refind() {
        master = harness.find<match::MasterScript>();
        player = harness.find<player::Player1Controls>();
        tally = harness.find<screens::CurrencyMenuScript>();
    }
};

TEST(PauseMenu, KeysOpenAndCloseTheMenuAndItsPages) {
    PausedLevel level;
    auto& m = *level.master;
    ASSERT_TRUE(m.gameMenu && m.optionsMenu && m.controlsPanel && m.resume);

    level.press("Escape");
    EXPECT_TRUE(m.gameMenuEnabled);
    EXPECT_TRUE(level.shown(m.gameMenu));
    EXPECT_TRUE(level.player->lockaim && level.player->lockmovement);
    // The freeze is a very small time scale and not zero. A frame of 1/60 second then advances the
    // level by less than two hundred-millionths of a second, so anything that must go on under the
    // menu has to use real time.
    EXPECT_FLOAT_EQ(level.timeScale(), 0.000001f);
    EXPECT_EQ(level.selected(), &m.resume->object()) << "RESUME is selected for keys and pad";

    struct Case {
        const char* name;
        const char* key;
        bool open;  // the menu is still open afterwards
    };
    // Both cases run on the same level. The first begins with the menu opened above and closes it,
    // so the second has to open it again.
    for (const Case& c : {Case{"Escape on the options page closes both and resumes", "Escape", false},
                          Case{"BP1 on the options page goes back with RESUME selected", "BP1", true}}) {
        SCOPED_TRACE(c.name);
        if (!m.gameMenuEnabled) level.press("Submit");
        ASSERT_TRUE(m.gameMenuEnabled);
        // Activating the page is all the test does; the director notices it in the next frame and
        // hides the menu page.
        m.optionsMenu->setActive(true);  // the OPTIONS button
        level.frame();
        EXPECT_FALSE(level.shown(m.gameMenu)) << "the options page stands alone";
        // The selection is cleared so that finding RESUME selected afterwards proves that going
        // back selected it.
        level.harness.engine().service<platform::UiModule>()->setSelected(nullptr);
        level.press(c.key);
        level.frame();
        EXPECT_FALSE(level.shown(m.optionsMenu));
        EXPECT_EQ(m.gameMenuEnabled, c.open);
        EXPECT_EQ(level.shown(m.gameMenu), c.open);
        if (c.open) {
            EXPECT_EQ(level.selected(), &m.resume->object());
            EXPECT_TRUE(level.player->lockaim);
        } else {
            EXPECT_FALSE(level.player->lockaim || level.player->lockmovement);
            // The locks are already off, but the time scale is checked one frame later.
            level.frame();
            EXPECT_FLOAT_EQ(level.timeScale(), 1.0f) << "play goes on";
        }
    }
    // The controls page goes back the same way; BP1 on the menu page itself closes it.
    m.controlsPanel->setActive(true);
    level.frame();
    EXPECT_FALSE(level.shown(m.gameMenu));
    // The first BP1 goes from the controls page to the menu and the second one closes the menu, so
    // a single press must never do both.
    level.press("BP1");
    EXPECT_FALSE(level.shown(m.controlsPanel));
    EXPECT_TRUE(level.shown(m.gameMenu));
    level.press("BP1");
    EXPECT_FALSE(m.gameMenuEnabled);
    EXPECT_FALSE(level.player->lockaim);
}

// A pad alone, then a finger, then the mouse: each opens the menu, moves through it and closes it.
TEST(PauseMenu, APadAFingerAndTheMouseEachReachTheMenu) {
    PausedLevel level;
    auto& m = *level.master;
    using platform::PadButton;
    // Down and up go into separate frames, so that the next press of the same button is seen as a
    // new one.
    auto padPress = [&](PadButton b) {
        level.frame(ScriptedInput{}.padButton(7, b, true));
        level.frame(ScriptedInput{}.padButton(7, b, false));
    };
    // The pad is announced first; the button events that follow carry the same id, 7.
    level.frame(ScriptedInput{}.padAdded(7));
    // From here on the pad moves step by step and relies on the selection: Start selects RESUME,
    // down goes to Options, A opens the page, and the next A switches its first row. B goes back
    // with RESUME selected, so the last A resumes.
    padPress(PadButton::Start);
    ASSERT_TRUE(m.gameMenuEnabled);
    EXPECT_EQ(level.selected(), &m.resume->object());
    padPress(PadButton::DpadDown);
    ASSERT_NE(level.selected(), nullptr);
    EXPECT_EQ(level.selected()->name(), "Options");
    padPress(PadButton::A);  // OPTIONS
    EXPECT_TRUE(level.shown(m.optionsMenu));
    // The value before the press is kept, so the test holds whichever way the switch stood.
    const bool popUps = m.scorePopUps;
    padPress(PadButton::A);  // the first switch
    level.frame();
    EXPECT_NE(m.scorePopUps, popUps);
    padPress(PadButton::B);
    EXPECT_TRUE(level.shown(m.gameMenu));
    padPress(PadButton::A);  // RESUME
    EXPECT_FALSE(m.gameMenuEnabled);
    EXPECT_FALSE(level.player->lockaim);

    // Window pixels (y down) to touch positions (y up).
    auto at = [&](platform::Object& node) {
        const platform::Vec3 c = node.getComponent<platform::RectTransform>()->centre();
        return platform::Vec2(c.x, float(level.input().screenHeight()) - c.y);
    };
    platform::Object& pauseButton = *level.harness.scene().find("PauseButton");
    // A tap is a touch down and up on the same spot in two frames, and one more frame lets the
    // menu react before it is checked.
    level.frame(ScriptedInput{}.touchDown(1, at(pauseButton)));
    level.frame(ScriptedInput{}.touchUp(1, at(pauseButton)));
    level.frame();
    EXPECT_TRUE(m.gameMenuEnabled) << "a tap on the pause button";
    level.frame(ScriptedInput{}.touchDown(1, at(pauseButton)));
    level.frame(ScriptedInput{}.touchUp(1, at(pauseButton)));
    level.frame();
    EXPECT_FALSE(m.gameMenuEnabled) << "the pause button closes the menu too";
    level.press("Submit");
    // Read once the menu is open again, since this is the place where the mouse has to hit RESUME.
    const platform::Vec2 resumeAt = at(m.resume->object());
    level.frame(ScriptedInput{}.mouseDown(platform::MouseButton::Left, resumeAt));
    level.frame(ScriptedInput{}.mouseUp(platform::MouseButton::Left, resumeAt));
    level.frame();
    EXPECT_FALSE(m.gameMenuEnabled) << "a click on RESUME";
}

TEST(PauseMenu, OverTheTallyTheLevelStaysFrozenUntilTheTallyEnds) {
    PausedLevel level;
    auto& m = *level.master;
    m.coins = 0;  // no coin: the tally goes straight on to the next wave
    level.clearWave(3, 1, 1, 1, 0);
    level.frame();
    ASSERT_TRUE(m.currencyPanelEnabled);
    level.press("Escape");
    EXPECT_TRUE(m.gameMenuEnabled);
    EXPECT_TRUE(level.shown(m.gameMenu)) << "the menu opens over the tally";
    // Closing the menu normally sets time going again. Here it must not, because the tally under
    // it still needs the level to stand still.
    level.press("Escape");
    EXPECT_FALSE(m.gameMenuEnabled);
    // Several frames, so that a time scale restored with a delay would be noticed as well.
    for (int i = 0; i < 5; ++i) level.frame();
    EXPECT_FLOAT_EQ(level.timeScale(), 0.000001f) << "the tally still holds the level";
    EXPECT_TRUE(level.player->lockaim);
    // The button may be clicked only once the tally shows it, so the test waits for that and then
    // again for the panel to close.
    ASSERT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }));
    level.tally->continueButton->click();
    ASSERT_TRUE(level.runUntil([&] { return !m.currencyPanelEnabled; }, 100));
    level.frame();
    level.frame();
    EXPECT_FLOAT_EQ(level.timeScale(), 1.0f);
}

TEST(PauseMenu, TheActionButtonStaysDeadAfterAPanelWithoutActionPoints) {
    PausedLevel level;
    auto& m = *level.master;
    auto* fire = level.player->fireButton.get();
    auto* action = level.player->actionButton.get();
    ASSERT_TRUE(fire && action);
    // Without action points the two buttons have to part ways after the menu: fire comes back and
    // action stays off.
    level.player->actionPoints = 0;
    m.EnableGameMenuThroughtouchButton();
    level.frame();
    // Both buttons are off while the menu is open, which makes the difference after closing it
    // meaningful.
    EXPECT_FALSE(fire->interactable || action->interactable);
    m.DisableMenu();
    level.frame();
    EXPECT_TRUE(fire->interactable);
    EXPECT_FALSE(action->interactable) << "no action point, no action button";
    // The image must stop taking pointer hits too, and not merely ignore a click.
    EXPECT_FALSE(action->image()->raycastTarget);
}

TEST(PauseMenu, ThePauseButtonVibratesFirstAndDisableMenuDoesNot) {
    PausedLevel level;
    auto& m = *level.master;
    auto* device = level.harness.engine().service<platform::DeviceModule>();
    level.player->VibrationOn = true;
    // The count is taken relative to this, so vibrations from the level's start do not matter.
    const size_t before = device->vibrations().size();
    m.EnableGameMenuThroughtouchButton();
    ASSERT_EQ(device->vibrations().size(), before + 1);
    EXPECT_EQ(device->vibrations().back(), 6);
    EXPECT_TRUE(m.gameMenuEnabled);
    // This closes the menu directly and adds no vibration; the pause button's own call vibrates
    // whether it opens or closes.
    m.DisableMenu();
    EXPECT_EQ(device->vibrations().size(), before + 1);
    EXPECT_FALSE(m.gameMenuEnabled);
    m.EnableGameMenuThroughtouchButton();
    // The second call closes what the first one opened. Both vibrate, which brings the count from
    // one above the start to three.
    m.EnableGameMenuThroughtouchButton();
    EXPECT_EQ(device->vibrations().size(), before + 3);
    EXPECT_FALSE(m.gameMenuEnabled);
    EXPECT_FALSE(level.player->lockaim);
    level.player->VibrationOn = false;
    // With the player's option off, even the direct call must leave the count as it was.
    m.DoVibrate();
    EXPECT_EQ(device->vibrations().size(), before + 3);
}

TEST(PauseMenu, SideIndicatorsFlashOnTheEnemysSideEachWithItsOwnAlpha) {
    PausedLevel level;
    auto& m = *level.master;
    auto* right = m.rightEnemyIndicator.get();
    auto* left = m.leftEnemyIndicator.get();
    ASSERT_TRUE(right && left);
    auto* volume = level.harness.find<match::MiddleEnemyIndicatorScript>();
    ASSERT_NE(volume, nullptr);

    // A gunman placed at the right spawn point enters the volume to the right of the hitman.
    m.SpawnBottomRight();
    level.frame();
    level.frame();
    EXPECT_GT(right->color.a, 0.0f);
    EXPECT_EQ(left->color.a, 0.0f);
    // The flash on the right has to run out before the next part, and its end is the fully clear
    // colour, not just an alpha of zero.
    ASSERT_TRUE(level.runUntil([&] { return right->color == platform::Vec4(0.0f); }, 200));

    // Two flashes on one side, ten frames apart: once the first has ended, the second goes on
    // with its own alpha, and it leaves the clear colour at its end.
    const float length = m.fadeLengthL;
    const float peak = m.fadePeakL;
    // This repeats the fade's sum step by step. With a peak of 10 and a length of 30, ten steps of
    // 1/10 lead to 1, the step at the peak changes nothing, and 19 steps of 1/20 leave 0.05. The
    // fade therefore does not reach zero by itself, and the clear colour has to be written after
    // it.
    auto alphaAfter = [&](int steps) {  // one flash's alpha after this many steps
        float a = 0.0f;
        for (int i = 0; i < steps; ++i) {
            if (float(i) < peak) a += 1.0f / peak;
            if (float(i) > peak) a -= 1.0f / (length - peak);
        }
        return a;
    };
    // Starting a flash runs its first step at once, so after n frames it has made n + 1 steps. The
    // counts below rely on this.
    volume->startSequence(m.MiddleEnemyIndicatorLeft());
    for (int i = 0; i < 10; ++i) level.frame();
    // Both flashes write to the same image and the later one writes last, so its alpha is the one
    // seen. Were the alpha shared between them, the sum would be wrong from here on.
    volume->startSequence(m.MiddleEnemyIndicatorLeft());
    for (int i = 10; i < int(length); ++i) level.frame();
    // The first flash ended in this frame; the second wrote after it.
    EXPECT_NEAR(left->color.a, alphaAfter(int(length) - 9), 1e-4);
    // Nine more frames bring the second flash to its full number of steps, with a small remainder
    // of alpha still showing. The frame after them clears the colour.
    for (int i = 0; i < 9; ++i) level.frame();
    EXPECT_GT(left->color.a, 0.0f);
    level.frame();
    EXPECT_EQ(left->color, platform::Vec4(0.0f));

    // Only an enemy's body collider starts a flash.
    platform::Object& crate = level.harness.scene().createObject("Crate");
    crate.setLayer(15);
    // To the left of the hitman, so that a flash would have to show on the left indicator.
    crate.setPosition({-5.0f, 1.0f, 0.0f});
    auto& box = crate.addComponent<platform::BoxCollider>();
    // The trigger is called directly, so the outcome depends on the collider's layer and position
    // and not on the physics reporting a contact.
    volume->onTriggerEnter(box);
    level.frame();
    EXPECT_EQ(left->color.a, 0.0f) << "a collider on another layer starts none";
    crate.setLayer(match::MiddleEnemyIndicatorScript::kEnemyBodyLayer);
    volume->onTriggerEnter(box);
    level.frame();
    EXPECT_GT(left->color.a, 0.0f);
}

TEST(PauseMenu, AllBodiesToKinematicTrueMakesThemSimulated) {
    PausedLevel level;
    auto bodies = level.harness.scene().findObjectsOfType<platform::Rigidbody>(true);
    ASSERT_FALSE(bodies.empty());
    // The argument works the opposite way to the flag: true leaves isKinematic() false and lets
    // the physics move the bodies, while false makes them kinematic.
    level.master->AllRBSToKinematic(true);
    for (auto* body : bodies) {
        // Templates are left out of the check, so the test says nothing about their state.
        if (!body->object().isTemplate()) {
            EXPECT_FALSE(body->isKinematic()) << body->object().name();
        }
    }
    level.master->AllRBSToKinematic(false);
    for (auto* body : bodies) {
        if (!body->object().isTemplate()) {
            EXPECT_TRUE(body->isKinematic()) << body->object().name();
        }
    }
}

// The stored profile gives the first run three coins instead of one and switches all five options
// on. Two options are then switched off, so that the restart has to carry over a mixture of
// states.
TEST(PauseMenu, ARestartStartsWaveOneWithOneCoinAndKeepsTheOptions) {
    PausedLevel level([](platform::Harness& h) {
        h.profile().setInt(keys::kSpentACoin, 1);
        for (const char* key : {keys::kScorePopUps, keys::kPostFx, keys::kWeatherFx, keys::kShadows, keys::kVibration}) {
            h.profile().setInt(key, 1);
        }
    });
    EXPECT_EQ(level.master->coins, 3);
    level.master->WAVE_COUNT = 4;
    auto* shadows = level.master->ShadowsToggle.get();
    ASSERT_NE(shadows, nullptr);
    EXPECT_TRUE(shadows->isOn()) << "the switch shows the stored state";
    // The stored value is checked without stepping a frame, so the switch itself has to write it
    // and not the director's next update.
    shadows->setIsOn(false);  // switched on the options page
    EXPECT_EQ(level.harness.profile().getInt(keys::kShadows), 0) << "stored at once";
    level.master->VibrationToggle->setIsOn(false);
    EXPECT_EQ(level.harness.profile().getInt(keys::kVibration), 0);
    EXPECT_FALSE(level.player->VibrationOn);

    level.master->EnableGameMenuThroughtouchButton();
    level.frame();
    // The reference turns empty when the director is destroyed, which a plain pointer could not
    // show.
    const platform::Ref<match::MasterScript> old(level.master);
    // The reload happens in two stages: the bodies go in the next frame, while the director stays
    // for a tenth of a second before the scene changes.
    level.master->loadLevel();
    level.frame();
    EXPECT_TRUE(old) << "the director waits out its tenth of a second";
    EXPECT_EQ(level.harness.find<player::Player1Controls>(), nullptr) << "the bodies' roots are gone";
    // Thirty frames are about half a second. On the frozen level's time, a tenth of a second would
    // last 100,000 seconds and the wait would fail.
    ASSERT_TRUE(level.runUntil([&] { return !old; }, 30)) << "the wait is in real time, though the level is frozen";
    level.frame();
    // The pointers still lead to the old level's objects, so nothing may be read through them
    // before this.
    level.refind();
    ASSERT_NE(level.master, nullptr);
    EXPECT_EQ(level.master->WAVE_COUNT, 1);
    EXPECT_EQ(level.master->coins, 1) << "the spent coin was used up by the first run";
    EXPECT_FALSE(level.master->gameMenuEnabled);
    EXPECT_FALSE(level.master->Shadows);
    EXPECT_FALSE(level.master->ShadowsToggle->isOn());
    EXPECT_TRUE(level.master->PostFxToggle->isOn());
    // The two lights stand in for each other: with shadows off the sun is inactive and the
    // additive light is active.
    EXPECT_FALSE(level.master->SunLight->activeSelf());
    EXPECT_TRUE(level.master->AdditiveLight->activeSelf());
    EXPECT_FALSE(level.player->VibrationOn);
}

TEST(PauseMenu, MainMenuLeavesForSceneZero) {
    PausedLevel level;
    // The menu is opened first so that leaving is tried from the frozen level.
    level.master->EnableGameMenuThroughtouchButton();
    level.frame();
    level.master->loadMainMenu();
    // Leaving is not immediate, so the active scene is polled for up to thirty frames.
    ASSERT_TRUE(level.runUntil([&] { return level.harness.engine().activeSceneIndex() == match::kMainMenuScene; }, 30));
}

TEST(PauseMenu, TheOptionsSwitchTheirEffectsEveryFrame) {
    PausedLevel level;
    auto& m = *level.master;
    ASSERT_TRUE(m.vignette && m.photoFilter && m.frost && m.RainObject && m.SunLight && m.AdditiveLight);
    // Going on, off and on again tests both changes for each switch, whatever state the level
    // started in.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        m.PostFxToggle->setIsOn(on);
        m.WeatherFxToggle->setIsOn(on);
        m.ShadowsToggle->setIsOn(on);
        m.scorePopUpsToggle->setIsOn(on);
        // The effects follow in the next frame, when the director applies the state of the
        // switches.
        level.frame();
        EXPECT_EQ(m.scorePopUps, on);
        EXPECT_EQ(m.vignette->enabled(), on);
        EXPECT_EQ(m.photoFilter->enabled(), on);
        EXPECT_EQ(m.frost->enabled(), on);
        EXPECT_EQ(m.RainObject->activeSelf(), on);
        EXPECT_EQ(m.SunLight->activeSelf(), on);
        // This light alone goes against the switch, since it lights the level while the sun is
        // off.
        EXPECT_EQ(m.AdditiveLight->activeSelf(), !on);
        for (const char* key : {keys::kPostFx, keys::kWeatherFx, keys::kShadows, keys::kScorePopUps}) {
            EXPECT_EQ(level.harness.profile().getInt(key), on ? 1 : 0) << key;
        }
    }
}

TEST(PauseMenu, DevelopmentKeysActOnlyWithTheirSetting) {
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting);
        // The setting has to be in place before the level starts, so it is given to the
        // constructor and not set afterwards.
        PausedLevel level([setting](platform::Harness& h) { h.settings().set("development", "DevelopmentKeys", setting); });
        const platform::Ref<match::MasterScript> old(level.master);
        level.frame(ScriptedInput{}.keyDown("1"));
        level.frame(ScriptedInput{}.keyUp("1"));
        level.frame();
        // The reference stays valid as long as the level was not reloaded, so it must be empty
        // exactly when the setting is on.
        EXPECT_EQ(bool(old), !setting) << "the key \"1\" reloads the level only in development";
        // Needed after the reload and harmless without one, where it finds the same objects again.
        level.refind();
        level.frame(ScriptedInput{}.button("Reset"));
        level.frame();
        EXPECT_EQ(level.harness.engine().activeSceneIndex(), match::kLevelScene) << "no development range is registered";
    }
}

// The picture rows of the options page: reached by keys from the switches, stepped by the pad,
// switched by the mouse, set by a tap, and each change in the settings at once; the player's
// file is written once the page closes, though the rows had not rested yet.
TEST(PauseMenu, ThePictureRowsTakeEveryDeviceAndAreKeptWhenThePageCloses) {
    namespace fs = std::filesystem;
    fs::path file;
    // The settings are tied to a file for this test, so that the moment of writing can be observed
    // separately from the change itself.
    PausedLevel level([&file](platform::Harness& h) { file = test_support::usePlayersSettingsFile(h); });
    auto& m = *level.master;
    auto& settings = level.harness.settings();
    // The starting value matters: from medium, one step to the right has to arrive at high.
    ASSERT_EQ(settings.getString("render", "quality"), "medium");
    level.press("Escape");
    // Opening the menu selects RESUME, so one step down reaches OPTIONS and return presses it.
    level.key("down");
    level.key("return");  // OPTIONS
    ASSERT_TRUE(level.shown(m.optionsMenu));
    auto* options = level.harness.find<content::RenderOptions>();
    ASSERT_TRUE(options != nullptr && options->quality && options->antialiasing && options->resolution);
    EXPECT_EQ(options->qualityValue->text, "MEDIUM") << "the page shows the setting";
    EXPECT_EQ(options->resolutionValue->text, "100%");
    EXPECT_TRUE(options->antialiasing->isOn());

    level.key("right");  // from the first switch across to the picture rows
    ASSERT_EQ(level.selected(), &options->quality->object());
    level.frame(ScriptedInput{}.padAdded(2));
    level.frame(ScriptedInput{}.padButton(2, platform::PadButton::DpadRight, true));
    // The setting and the text beside it are checked straight after the release, as a change may
    // not wait for the page to close.
    level.frame(ScriptedInput{}.padButton(2, platform::PadButton::DpadRight, false));
    EXPECT_EQ(settings.getString("render", "quality"), "high");
    EXPECT_EQ(options->qualityValue->text, "HIGH");

    // Window pixels (y down) to pointer positions (y up).
    auto at = [&](platform::Vec3 pixel) { return platform::Vec2(pixel.x, float(level.input().screenHeight()) - pixel.y); };
    // The mouse and the touch below work by position, so they do not depend on which row the pad
    // has left selected.
    const platform::Vec2 smoothEdges = at(options->antialiasing->object().getComponent<platform::RectTransform>()->centre());
    level.frame(ScriptedInput{}.mouseDown(platform::MouseButton::Left, smoothEdges));
    level.frame(ScriptedInput{}.mouseUp(platform::MouseButton::Left, smoothEdges));
    EXPECT_FALSE(settings.getBool("render", "antialiasing"));
    // A tap halfway along the detail's bar: halfway from 50 to 100 %.
    const platform::Object* bar = options->resolution->object().find("Bar");
    ASSERT_NE(bar, nullptr);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the bar.
    const auto corners = bar->getComponent<platform::RectTransform>()->corners();
    const platform::Vec2 middle = at((corners[0] + corners[2]) * 0.5f);
    level.frame(ScriptedInput{}.touchDown(4, middle));
    level.frame(ScriptedInput{}.touchUp(4, middle));
    // Halfway between 50 and 100 percent is 50 + 0.5 * 50 = 75 percent, stored as 0.75. The
    // tolerance allows for a tap that is slightly off the exact middle.
    EXPECT_NEAR(settings.getFloat("render", "resolutionScale"), 0.75f, 0.01f);
    EXPECT_EQ(options->resolutionValue->text, "75%");
    // The new values are in the settings but not yet in the file. This pair of checks makes the
    // write on closing visible.
    EXPECT_TRUE(options->unsaved());
    EXPECT_FALSE(fs::exists(file)) << "not written while the rows move";

    // Closing the page must write what is pending at once. If it waited for the rows to rest, the
    // last changes could be lost when the player leaves.
    level.press("Escape");  // closes the page and the menu before the rows have rested
    EXPECT_FALSE(level.shown(m.optionsMenu));
    EXPECT_FALSE(options->unsaved());
    // The file is read back on its own and not through the settings, which held the new values
    // already.
    const nlohmann::json kept = test_support::readJsonFile(file);
    ASSERT_TRUE(kept.is_object()) << file;
    EXPECT_EQ(kept["render"]["quality"], "high");
    EXPECT_EQ(kept["render"]["antialiasing"], false);
    EXPECT_NEAR(kept["render"]["resolutionScale"].get<float>(), 0.75f, 0.01f);
}

TEST(PauseMenu, LosingTheFocusOpensTheMenuAndComingBackLeavesItOpen) {
    PausedLevel level;
    level.frame(ScriptedInput{}.focusLost());
    EXPECT_TRUE(level.master->gameMenuEnabled);
    // Losing the focus has to open the menu and not toggle it, unlike the pause button, or a
    // second loss would set the game going in the background.
    level.frame(ScriptedInput{}.focusLost());
    EXPECT_TRUE(level.master->gameMenuEnabled) << "a second loss does not close it";
    // Frames without any input stand for the player's return, after which the menu has to wait to
    // be closed by hand.
    for (int i = 0; i < 5; ++i) level.frame();
    EXPECT_TRUE(level.master->gameMenuEnabled);
    EXPECT_TRUE(level.shown(level.master->gameMenu));
}

}  // namespace
