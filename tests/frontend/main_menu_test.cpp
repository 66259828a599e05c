// The main menu as a player meets it: scene 0 built from its layout in the headless harness,
// driven through its handlers and through keys, with the profile it reads and writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "frontend/profile_keys.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/runtime/harness.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "tests/support/log_recorder.h"
#include "tests/support/menu_fixture.h"

namespace {

namespace keys = frontend::profile_keys;
using frontend::MainMenuScript;
using frontend::MenuPages;

// The menu once the splash has played out: the player's from then on.
struct Menu : test_support::MenuFixture {
    // The splash is only finished when a menu was found. Without one the constructor still
    // returns, and the first test's check for null can report it.
    explicit Menu(const std::function<void(platform::Harness&)>& beforeLoad = {}) : MenuFixture(beforeLoad) {
        if (menu != nullptr) finishSplash();
    }
    platform::ProfileStore& profile() { return harness.profile(); }
    std::string coinText() const { return menu->ostrelCoinText->text; }
    // Reads the panel's own switch, without regard to its parents.
    bool askShown() const { return menu->MenuAskToSpendCoinBeforeStartingGame->activeSelf(); }
};

// Follows a first start from an empty profile to the level: the defaults the menu writes, the run
// that begins without a question, the fade, and the frames of loading up to the change of scene.
TEST(MainMenu, AFreshInstallHasEveryOptionOnNoHighScoreAndStartsWithoutAsking) {
    Menu m;
    ASSERT_NE(m.menu, nullptr);
    ASSERT_NE(m.pages, nullptr);
    EXPECT_TRUE(m.menu->idle());
    for (const auto& toggle : {m.menu->scorePopUpsToggle, m.menu->VibrationToggle, m.menu->PostFxToggle, m.menu->WeatherFxToggle,
                               m.menu->ShadowsToggle}) {
        ASSERT_TRUE(toggle);
        EXPECT_TRUE(toggle->isOn());
    }
    // The menu has to store these defaults itself, as the test puts nothing into the profile.
    for (const char* key : {keys::kScorePopUps, keys::kVibration, keys::kPostFx, keys::kWeatherFx, keys::kShadows})
        EXPECT_EQ(m.profile().getInt(key), 1) << key;
    EXPECT_FALSE(m.menu->highScoreText->object().activeSelf());
    EXPECT_EQ(m.coinText(), "x 0");
    EXPECT_FALSE(m.profile().hasKey(keys::kHighScore)) << "nothing else is initialised";

    // With no coins there is nothing to offer, so the run starts at once instead of opening the
    // question.
    m.menu->StartGame();
    EXPECT_FALSE(m.askShown());
    EXPECT_TRUE(m.menu->starting());
    // The fade runs to black, then the level loads behind the progress bar while the menu
    // keeps running frames, and takes over.
    ASSERT_TRUE(m.runUntil([&] { return m.menu->loadingScreen->activeSelf(); }));
    // The loading screen may only come up once the fade is fully black, or the pages would be seen
    // to vanish behind it.
    EXPECT_GE(m.menu->alphaf, 1.0f);
    int loadFrames = 0;
    std::string lastText;
    // The opaque loading screen covers the pages, the fade and the splash: they are off, so the
    // load's frames draw only what shows.
    ASSERT_GE(m.menu->underLoadingScreen.size(), 5u);
    ASSERT_TRUE(m.runUntil([&] {
        // Tested before anything of the menu is read: once the level is the active scene, the
        // menu's objects belong to the scene that was left.
        if (m.harness.engine().activeSceneIndex() == content::kLevelScene) return true;
        lastText = m.menu->progressText->text;
        EXPECT_TRUE(m.menu->loadingScreen->activeInHierarchy());
        // Its black is the camera's clear now, not a picture over every pixel.
        EXPECT_FALSE(m.menu->loadingScreen->getComponent<platform::Image>()->enabled());
        EXPECT_EQ(m.menu->object().getComponent<platform::Camera>()->backgroundColor, platform::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        for (const auto& covered : m.menu->underLoadingScreen) {
            const platform::Object* o = covered.get();  // null for the splash, gone at its end
            if (o != nullptr) {
                EXPECT_FALSE(o->activeSelf()) << o->name();
            }
        }
        // Counts the frames on which the menu was still the active scene, which is how the test
        // knows that the load did not block in a single frame.
        ++loadFrames;
        return false;
    }));
    EXPECT_GE(loadFrames, 4) << "the level is built over several frames";
    // The last text read before the change of scene, so the player sees the bar full before the
    // level takes over.
    EXPECT_EQ(lastText, "L O A D I N G  100% ");
}

// Answers the question both ways from a balance of 1. Both answers start the run; only yes takes
// the coin and sets the mark in the profile that one was spent.
TEST(MainMenu, ACoinIsSpentOnlyWhenThePlayerSaysYesAndOnlyOnce) {
    struct Case {
        const char* name;
        bool yes;
        int coinsAfter;
        int spentAfter;
    };
    for (const Case& c : {Case{"yes", true, 0, 1}, Case{"no", false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        Menu m([](platform::Harness& h) { h.profile().setInt(keys::kOstrelCoins, 1); });
        EXPECT_EQ(m.coinText(), "x 1");
        m.menu->StartGame();
        EXPECT_TRUE(m.askShown());
        EXPECT_FALSE(m.menu->starting()) << "the question comes first";
        if (c.yes) {
            m.menu->StartGameWithCoin();
            // The first call has already set the run going, so this one must change neither the
            // balance nor the mark: they are expected at 0 and 1 below.
            m.menu->StartGameWithCoin();  // a second press spends nothing more
            EXPECT_EQ(m.coinText(), "x 0");
        } else {
            m.menu->JustStartGame();
            EXPECT_EQ(m.coinText(), "x 1");
        }
        EXPECT_TRUE(m.menu->starting());
        EXPECT_EQ(m.profile().getInt(keys::kOstrelCoins), c.coinsAfter);
        EXPECT_EQ(m.profile().getInt(keys::kSpentACoin), c.spentAfter);
        // Waits for the level in both cases, so a refused coin does not hold the run back.
        ASSERT_TRUE(m.runUntil([&] { return m.harness.engine().activeSceneIndex() == content::kLevelScene; }));
    }
}

// Opens the question with coins in hand and leaves it by key. Closing it must count as neither yes
// nor no: the run does not start and both coins stay.
TEST(MainMenu, TheBackButtonLeavesTheQuestionWithoutStartingARun) {
    Menu m([](platform::Harness& h) { h.profile().setInt(keys::kOstrelCoins, 2); });
    m.menu->StartGame();
    m.harness.step(1);
    EXPECT_EQ(m.pages->top(), MenuPages::Page::Ask);
    m.press("backspace");
    EXPECT_FALSE(m.askShown());
    EXPECT_FALSE(m.menu->starting());
    EXPECT_EQ(m.profile().getInt(keys::kOstrelCoins), 2);
}

TEST(MainMenu, TheHighScoreTakesTheLastScoreOnlyWhenItIsHigher) {
    struct Case {
        float stored, last, high;
        const char* text;  // nullptr: no high score text
    };
    for (const Case& c : {Case{500.0f, 200.0f, 500.0f, "H I G H S C O R E : 500"},
                          Case{500.0f, 812.5f, 812.5f, "H I G H S C O R E : 812.5"}, Case{0.0f, 0.0f, 0.0f, nullptr}}) {
        SCOPED_TRACE(c.last);
        Menu m([&](platform::Harness& h) {
            // A 0 in the table means that the key is not written at all, so the last case runs on
            // an empty profile.
            if (c.stored > 0.0f) h.profile().setFloat(keys::kHighScore, c.stored);
            if (c.last > 0.0f) h.profile().setFloat(keys::kScore, c.last);
        });
        EXPECT_EQ(m.menu->highScore, c.high);
        EXPECT_EQ(m.profile().getFloat(keys::kHighScore), c.high);
        EXPECT_EQ(m.profile().getFloat(keys::kScore), c.last) << "the last score is kept";
        const platform::Text& text = *m.menu->highScoreText;
        // A high score of 0 hides the text instead of showing a zero.
        EXPECT_EQ(text.object().activeSelf(), c.text != nullptr);
        if (c.text != nullptr) {
            // The number is written without padding: 500 has no decimals, 812.5 keeps its one.
            EXPECT_EQ(text.text, c.text);
        }
    }
}

// The winnings are moved, not copied: 2 + 3 makes 5 and the won amount goes back to 0, so the next
// opening of the menu has nothing left to add.
TEST(MainMenu, RunWinningsAreCreditedOnceWhenTheMenuOpens) {
    Menu m([](platform::Harness& h) {
        h.profile().setInt(keys::kOstrelCoins, 2);
        h.profile().setInt(keys::kWonOstrelCoins, 3);
    });
    EXPECT_EQ(m.profile().getInt(keys::kOstrelCoins), 5);
    EXPECT_EQ(m.profile().getInt(keys::kWonOstrelCoins), 0);
    // The text keeps the balance before the winnings until the award emblem is tapped.
    EXPECT_EQ(m.coinText(), "x 2");
    // Stands for the tap on the emblem. It only brings the text up to the balance, which was
    // already stored.
    m.menu->ClickedEarnedCoinButton();
    EXPECT_EQ(m.coinText(), "x 5");
}

// Follows the picture through a full turn: shown, faded in, dismissed, faded out and shown again.
TEST(MainMenu, TheControlsPictureHidesOnlyOnceFadedTo015AndReturnsAtOnce) {
    Menu m;
    platform::Object& picture = *m.menu->controlsImage;
    m.menu->enableControlImage();
    EXPECT_TRUE(picture.activeSelf());
    m.harness.step(30);
    EXPECT_NEAR(m.menu->alphaimage, 1.0f, 1e-3f);
    // Only starts the fade; the picture stays active until its alpha has come down to
    // kControlsHideAt.
    m.menu->controlimagebuttonpress();
    int frames = 0;
    // The limit of 100 frames ends the loop if the picture does not go, and the check after it
    // then fails instead of the test hanging.
    while (picture.activeSelf() && frames < 100) {
        // Tested on every frame the picture is still up, so it must go in the very frame its alpha
        // reaches the limit, not a frame later.
        EXPECT_GT(m.menu->alphaimage, MainMenuScript::kControlsHideAt) << "still shown at frame " << frames;
        m.harness.step(1);
        ++frames;
    }
    EXPECT_FALSE(picture.activeSelf());
    EXPECT_LE(m.menu->alphaimage, MainMenuScript::kControlsHideAt);
    EXPECT_GT(frames, 1) << "it fades before it goes";
    m.menu->enableControlImage();
    EXPECT_TRUE(picture.activeSelf()) << "shown again at once";
}

TEST(MainMenu, TheProgressTextReaches100WhenTheLoadReaches09) {
    struct Case {
        float load;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "L O A D I N G  0% "}, Case{0.45f, "L O A D I N G  50% "}, Case{0.5f, "L O A D I N G  55% "},
                          Case{0.9f, "L O A D I N G  100% "}, Case{1.0f, "L O A D I N G  100% "}}) {
        EXPECT_EQ(MainMenuScript::progressLabel(MainMenuScript::shownProgress(c.load)), c.text) << c.load;
    }
}

TEST(MainMenu, OptionSwitchesAreStoredAndSurviveTheNextMenuStart) {
    Menu m;
    // Setting the switch from code must reach the profile just as a press does, with no frame
    // stepped in between.
    m.menu->ShadowsToggle->setIsOn(false);
    m.menu->VibrationToggle->setIsOn(false);
    EXPECT_EQ(m.profile().getInt(keys::kShadows), 0);
    EXPECT_EQ(m.profile().getInt(keys::kVibration), 0);
    m.harness.loadScene(content::kMainMenuScene);
    m.harness.step(1);
    // The scene was built anew, so m.menu still refers to the old one and the new menu has to be
    // looked up.
    auto* again = m.harness.find<MainMenuScript>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->ShadowsToggle->isOn());
    EXPECT_FALSE(again->VibrationToggle->isOn());
    EXPECT_TRUE(again->PostFxToggle->isOn());
    // The start writes 1 only for options that have no value yet. Writing it over a stored 0 would
    // lose the player's choice.
    EXPECT_EQ(m.profile().getInt(keys::kShadows), 0);
}

// Goes through the menu by keys alone. On each page the selection must sit on something visible,
// and going back must return it to the button that opened the page.
TEST(MainMenu, KeysReachEveryPageWithTheSelectionOnTheVisiblePage) {
    Menu m;
    auto* ui = m.harness.engine().service<platform::UiModule>();
    // The start button is selected as soon as the splash is over, so the keys work without a first
    // touch.
    EXPECT_EQ(ui->selected(), m.pages->startButton.get());
    m.press("down");
    EXPECT_EQ(ui->selected(), m.pages->optionsButton.get());
    m.press("return");
    EXPECT_EQ(m.pages->top(), MenuPages::Page::Options);
    EXPECT_EQ(ui->selected(), m.pages->firstOption.get());
    m.press("return");  // flips the selected switch
    EXPECT_FALSE(m.menu->scorePopUpsToggle->isOn());
    EXPECT_EQ(m.profile().getInt(keys::kScorePopUps), 0);
    m.press("backspace");
    EXPECT_EQ(m.pages->top(), MenuPages::Page::Main);
    EXPECT_EQ(ui->selected(), m.pages->optionsButton.get());

    // Starts from the options button, where the return left the selection, so one press down
    // reaches the controls button.
    m.press("down");
    m.press("return");
    EXPECT_EQ(m.pages->top(), MenuPages::Page::Controls);
    EXPECT_EQ(ui->selected(), m.pages->controlsClose.get());
    m.press("down");  // nothing behind the picture can be reached
    EXPECT_EQ(ui->selected(), m.pages->controlsClose.get());
    m.press("return");
    EXPECT_EQ(m.pages->top(), MenuPages::Page::Main);
}

// Walks down the options page to its sliders and checks a change in three places: the selection,
// the stored setting and the audio module.
TEST(MainMenu, TheVolumeRowsTakeTheKeysAlongThemAndSoundAtOnce) {
    Menu m;
    auto* ui = m.harness.engine().service<platform::UiModule>();
    auto* audio = m.harness.engine().service<platform::AudioModule>();
    ASSERT_NE(audio, nullptr);
    m.pages->showOptions();
    m.harness.step(1);
    for (int i = 0; i < 5; ++i) m.press("down");  // past the five switches
    // Asks for the slider only if something is selected, so a lost selection fails the check below
    // instead of crashing.
    auto* master = ui->selected() != nullptr ? ui->selected()->getComponent<platform::Slider>() : nullptr;
    ASSERT_NE(master, nullptr) << "the row under the switches is the master volume";
    EXPECT_FLOAT_EQ(master->value(), 1.0f) << "the slider shows the setting";

    m.press("left");
    m.press("left");
    EXPECT_EQ(ui->selected(), &master->object()) << "left and right move the value, not the selection";
    // Each press moves the slider by 0.1, so two from 1.0 give 0.8.
    EXPECT_NEAR(m.harness.settings().getFloat("audio", "volume"), 0.8f, 1e-5f);
    EXPECT_NEAR(audio->masterVolume(), 0.8f, 1e-5f) << "heard at once, in the menu too";

    m.press("down");
    auto* effects = ui->selected() != nullptr ? ui->selected()->getComponent<platform::Slider>() : nullptr;
    ASSERT_NE(effects, nullptr);
    // Rules out that the key press left the selection on the master row, which would also have a
    // slider.
    EXPECT_NE(effects, master);
    // The value is held at 1.0, its upper end, so the press must not push the setting past it.
    m.press("right");  // already at the top: nothing changes
    EXPECT_FLOAT_EQ(m.harness.settings().getFloat("audio", "effects"), 1.0f);
    EXPECT_NEAR(m.harness.settings().getFloat("audio", "volume"), 0.8f, 1e-5f) << "each row its own key";
}

// Puts one file address and one web address into the settings and opens both. The first must leave
// a line in the log and nothing with the device; the second must arrive unchanged.
TEST(MainMenu, OnlyWebAddressesAreHandedToTheBrowser) {
    // Declared before the menu, so it is recording while the menu is built and is destroyed after
    // it.
    test_support::LogRecorder log;
    Menu m([](platform::Harness& h) {
        h.settings().set("links", "youtube", std::string("file:///etc/passwd"));
        h.settings().set("links", "discord", std::string("https://discord.gg/ostrelgame"));
    });
    auto* device = m.harness.engine().service<platform::DeviceModule>();
    m.menu->OpenYoutube();
    EXPECT_TRUE(device->openedAddresses().empty());
    int refusals = 0;
    // The comparison counts as 1 for a line containing "refused" and 0 otherwise, so the sum is
    // the number of such lines.
    for (const std::string& line : log.lines) refusals += line.find("refused") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    m.menu->OpenDiscord();
    ASSERT_EQ(device->openedAddresses().size(), 1u);
    EXPECT_EQ(device->openedAddresses()[0], "https://discord.gg/ostrelgame");
}

// Runs the same key press with the setting off and on, so the key is shown both to do nothing and
// to work.
TEST(MainMenu, TheWipeKeyActsOnlyWithTheDevelopmentKeysOn) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        Menu m([development](platform::Harness& h) {
            h.settings().set("development", "DevelopmentKeys", development);
            h.profile().setInt(keys::kOstrelCoins, 4);
            h.profile().setFloat(keys::kHighScore, 900.0f);
        });
        m.press("-");
        // With the keys on, the entry is gone altogether and not just set to 0.
        EXPECT_EQ(m.profile().hasKey(keys::kOstrelCoins), !development);
        EXPECT_EQ(m.profile().getFloat(keys::kHighScore), development ? 0.0f : 900.0f);
        // The test did not store this option; the menu wrote it on opening. Its absence shows that
        // the wipe also takes the menu's own defaults and that they are not written back at once.
        EXPECT_EQ(m.profile().hasKey(keys::kShadows), !development);
    }
}

}  // namespace
