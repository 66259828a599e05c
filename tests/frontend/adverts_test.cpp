// Rewarded adverts and the coin award in the real main menu (scene 0 in the headless harness):
// the advert button, the house advert it shows, the coin paid 0.2 s after an advert watched to
// the end, the award emblem's growth and removal, and the last run's winnings at the splash's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/AdManagerScript.h"
#include "frontend/MainMenuScript.h"
#include "frontend/profile_keys.h"
#include "platform/ads/house_advert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "tests/support/menu_fixture.h"

namespace {

namespace keys = frontend::profile_keys;
using frontend::AdManagerScript;
using frontend::MainMenuScript;

// The menu with its adverts; the house advert lasts 2 s.
struct Menu : test_support::MenuFixture {
    // Both pointers are filled after the MenuFixture base has been constructed, because C++ builds
    // bases before members. The first test checks ads for null before using it.
    AdManagerScript* ads = harness.find<AdManagerScript>();
    platform::HouseAdvert* house = harness.engine().service<platform::HouseAdvert>();

    // The lambda holds beforeLoad by reference, so it must run while this constructor does. The 2
    // s are set after the test's own callback and so replace a duration set there. At 60 frames a
    // second they last 120 frames.
    explicit Menu(const std::function<void(platform::Harness&)>& beforeLoad = {})
        : MenuFixture([&beforeLoad](platform::Harness& h) {
              if (beforeLoad) beforeLoad(h);
              h.engine().service<platform::HouseAdvert>()->setSeconds(2.0f);
          }) {}

    // The count must not be negative: the cast to uint64_t would turn -1 into a huge number of
    // frames.
    void step(int frames = 1) { harness.step(uint64_t(frames)); }
    // The stored balance. It can run ahead of coinText(), which keeps the older number until the
    // emblem is tapped.
    int coins() { return harness.profile().getInt(keys::kOstrelCoins); }
    std::string coinText() const { return menu->ostrelCoinText->text; }
    platform::Object& emblem() const { return menu->CoinAwardedEmblem->object(); }
    // Looks at the parents too, so an emblem under a switched-off page counts as hidden.
    bool emblemShown() const { return emblem().activeInHierarchy(); }
    platform::Button& advertButton() const { return *ads->advertButton; }

    // A finger's tap on the middle of a node: down in one frame, up in the next.
    void tap(const platform::Object& node) {
        // Brings the rectangles up to date first, or the centre could come from a layout older
        // than the last change.
        ui().layoutNow();
        const platform::Vec3 c = node.getComponent<platform::RectTransform>()->centre();
        // Turns the y axis over: the layout measures up from the bottom, the touch down from the
        // top. On a screen 1080 high, a centre at y 200 is touched at 880.
        const platform::Vec2 at{c.x, float(input().screenHeight()) - c.y};
        input().inject(platform::ScriptedInput{}.touchDown(3, at));
        step();
        input().inject(platform::ScriptedInput{}.touchUp(3, at));
        step();
    }
};

// Each case starts a fresh menu with 4 coins and ends its advert in one way. The steps after the
// advert are shared, so the unpaid cases wait just as long as the paid one before the balance is
// judged.
TEST(Adverts, OnlyAnAdvertWatchedToTheEndPaysItsCoinAFifthOfASecondLaterAndTheTextWaitsForTheTap) {
    enum class End { Watched, SkipTapped, SkipKey, Failed };
    struct Case {
        const char* name;
        End end;
        int paid;
    };
    for (const Case& c : {Case{"watched", End::Watched, 1}, Case{"skip tapped", End::SkipTapped, 0},
                          Case{"skipped by escape", End::SkipKey, 0}, Case{"failed", End::Failed, 0}}) {
        SCOPED_TRACE(c.name);
        Menu m([](platform::Harness& h) { h.profile().setInt(keys::kOstrelCoins, 4); });
        ASSERT_NE(m.ads, nullptr);
        ASSERT_TRUE(m.runUntil([&] { return m.ads->canShow(); })) << "the button is usable once the menu is idle";
        EXPECT_TRUE(m.advertButton().object().activeInHierarchy());
        EXPECT_TRUE(m.advertButton().interactable);
        if (c.end == End::Failed) {
            // Nothing to show: the service answers an error and a failed advert.
            m.house->setCard({});
            // Called directly instead of through a tap. With no card to show, the house advert
            // must not be up even right after the call.
            m.ads->ShowAD(frontend::AdManagerScript::kRewardedPlacement);
            EXPECT_FALSE(m.house->isShowing());
        } else {
            m.tap(m.advertButton().object());
            ASSERT_TRUE(m.house->isShowing());
            EXPECT_FALSE(m.advertButton().interactable) << "one advert at a time";
        }
        // Both skips come 30 frames in, about 0.5 s into the 2 s advert, so it is cut well before
        // its end. The watched case does nothing here and lets it run out.
        if (c.end == End::SkipTapped) {
            m.step(30);
            m.tap(*platform::findUiNode(*m.house->cardRoot(), "Skip"));
        } else if (c.end == End::SkipKey) {
            m.step(30);
            m.input().inject(platform::ScriptedInput{}.keyDown("escape"));
            m.step();
            // The release is only queued here and is taken by the next frame stepped.
            m.input().inject(platform::ScriptedInput{}.keyUp("escape"));
        }
        // Until the service answers, then frame by frame through the 0.2 s.
        // The answer arrives in the frame the card goes.
        ASSERT_TRUE(m.runUntil([&] { return !m.house->isShowing(); }, 200));
        // The delayed call itself shows whether a coin is owed: it must be waiting after a watched
        // advert and absent after the other three endings.
        const bool pending = m.menu->isInvoking("InvokedRewardMethod");
        EXPECT_EQ(pending, c.paid == 1);
        // 0.2 s is 12 frames at 60 a second, so after 11 of them (about 0.183 s) the balance must
        // still be 4.
        for (int frame = 0; frame < 11; ++frame) {
            m.step();
            EXPECT_EQ(m.coins(), 4) << "not before 0.2 s, frame " << frame;
        }
        // Makes 13 frames in all, about 0.217 s: one more than the 12 needed, so rounding in the
        // timer cannot decide the result.
        m.step(2);
        EXPECT_EQ(m.coins(), 4 + c.paid);
        EXPECT_EQ(m.emblemShown(), c.paid == 1);
        EXPECT_EQ(m.coinText(), "x 4") << "the text waits for the tap";
        // The unpaid cases have no emblem to tap, so they end here.
        if (c.paid == 0) continue;
        EXPECT_EQ(m.menu->CoinAwardedEmblem->picture, m.menu->CoinAwardSprites[0]) << "an advert pays one coin";
        m.step(30);
        m.tap(m.emblem());
        EXPECT_EQ(m.coinText(), "x 5");
        // The removal takes 96 frames from the tap, as a later test measures, so 120 leaves some
        // room.
        ASSERT_TRUE(m.runUntil([&] { return !m.emblemShown(); }, 120));
        EXPECT_EQ(m.coins(), 5);
    }
}

// Samples the emblem over 400 frames and keeps one entry per change, so the growth can be checked
// by step number however the steps fall on the frames.
TEST(Adverts, TheEmblemGrowsTo024SettlesAt0228AndIsOpaqueAtTheThirteenthStep) {
    Menu m;
    ASSERT_TRUE(m.runUntil([&] { return m.menu->idle(); }));
    // A known start of 0 lets the step at which the alpha reaches 1 be counted.
    m.menu->EarnedCoinColor.a = 0.0f;
    m.menu->WatchedRewardVideo();
    // The state after each step of the growth: the scale and the alpha change at every one of
    // the first 24 steps and never after.
    struct State {
        // The first two are the menu's own working values; shown is the scale the emblem's object
        // really has, which differs between its axes.
        float scale, alpha;
        platform::Vec3 shown;
    };
    std::vector<State> steps;
    for (int frame = 0; frame < 400; ++frame) {
        m.step();
        if (!m.emblemShown()) continue;
        const State now{m.menu->EarnedCoinScale, m.menu->EarnedCoinColor.a, m.emblem().localScale()};
        // Frames without a change add nothing, so index n holds the state after step n + 1:
        // steps[15] is the 16th step and steps[12] the 13th.
        if (steps.empty() || steps.back().scale != now.scale || steps.back().alpha != now.alpha) steps.push_back(now);
        EXPECT_EQ(m.menu->CoinAwardedEmblem->color, m.menu->EarnedCoinColor);
    }
    // Exactly 24 entries over 400 frames also proves that the values stand still once the growth
    // is over.
    ASSERT_EQ(steps.size(), 24u);
    EXPECT_NEAR(steps[15].scale, 0.24f, 1e-5f) << "after 16 steps";
    EXPECT_NEAR(steps[15].shown.z, 0.24f, 1e-5f);
    EXPECT_NEAR(steps[15].shown.x, 0.23f, 1e-5f) << "the three values of the step go to x, y and z";
    EXPECT_NEAR(steps[23].scale, 0.228f, 1e-5f) << "settled after step 23";
    EXPECT_LT(steps[11].alpha, 1.0f);
    EXPECT_EQ(steps[12].alpha, 1.0f) << "opaque at the 13th step";
    EXPECT_TRUE(m.emblemShown()) << "the emblem waits for its tap";
}

// The won coins make the menu raise the emblem by itself at the splash's end. The tap then comes
// while the growth is still running, so growth and removal overlap.
TEST(Adverts, ATapDuringTheGrowthStartsTheRemovalAtOnceAndTheEmblemGoes96FramesLater) {
    Menu m([](platform::Harness& h) { h.profile().setInt(keys::kWonOstrelCoins, 3); });
    ASSERT_TRUE(m.runUntil([&] { return m.emblemShown(); }));
    m.step(10);
    ASSERT_LT(m.menu->EarnedCoinScale, 0.24f) << "still growing";
    // The 3 coins are won, but the text still shows the balance from before them.
    EXPECT_EQ(m.coinText(), "x 0");
    // The tap lands on the frame the finger lifts.
    const platform::Vec3 c = m.emblem().getComponent<platform::RectTransform>()->centre();
    const platform::Vec2 at{c.x, float(m.input().screenHeight()) - c.y};
    m.input().inject(platform::ScriptedInput{}.touchDown(3, at));
    m.step();
    m.input().inject(platform::ScriptedInput{}.touchUp(3, at));
    m.step();
    EXPECT_EQ(m.coinText(), "x 3") << "the balance shows at the tap";
    // Frames 1 to 95 after the tap must still show the emblem; the single step after the loop is
    // the 96th, on which it goes.
    for (int frame = 1; frame < 96; ++frame) {
        m.step();
        ASSERT_TRUE(m.emblemShown()) << "gone early, at frame " << frame;
    }
    m.step();
    EXPECT_FALSE(m.emblemShown());
    m.step(200);
    EXPECT_FALSE(m.emblemShown()) << "the growth's later steps do not bring it back";
}

// Lets a second award arrive 40 frames into a 96-frame removal. The old removal must be dropped,
// or it would hide the new emblem about 56 frames later.
TEST(Adverts, ANewAwardDuringTheRemovalStartsTheEmblemAfreshAndKeepsIt) {
    Menu m([](platform::Harness& h) { h.profile().setInt(keys::kWonOstrelCoins, 1); });
    ASSERT_TRUE(m.runUntil([&] { return m.emblemShown(); }));
    m.step(200);
    m.menu->ClickedEarnedCoinButton();
    m.step(40);  // the removal is under way
    m.menu->WatchedRewardVideo();
    m.step(200);  // the old removal's end has long passed
    EXPECT_TRUE(m.emblemShown()) << "the new emblem waits for its tap";
    EXPECT_NEAR(m.menu->EarnedCoinScale, 0.228f, 1e-5f) << "one growth, not two added up";
    // One coin from the run and one from the advert. The text stays at 1, the balance shown by the
    // first click, until the new emblem is tapped.
    EXPECT_EQ(m.coins(), 2);
    EXPECT_EQ(m.coinText(), "x 1");
    m.tap(m.emblem());
    EXPECT_EQ(m.coinText(), "x 2");
}

TEST(Adverts, TheLastRunsWinningsJoinTheBalanceAtTheSplashsEndWithTheirPicture) {
    struct Case {
        const char* name;
        int won;     // as the verdict leaves "WonOstrelCoins"
        int sprite;  // -1: no emblem
    };
    for (const Case& c : {Case{"won run", 3, 1}, Case{"lost run of 25000", 1, 0}, Case{"nothing won", 0, -1}}) {
        SCOPED_TRACE(c.name);
        Menu m([&](platform::Harness& h) {
            h.profile().setInt(keys::kOstrelCoins, 2);
            // The key is left out when nothing was won, so the last case also shows that the menu
            // writes it as 0 itself.
            if (c.won > 0) h.profile().setInt(keys::kWonOstrelCoins, c.won);
        });
        ASSERT_TRUE(m.runUntil([&] { return m.menu->idle(); }));
        m.step();
        EXPECT_EQ(m.coins(), 2 + c.won);
        EXPECT_TRUE(m.harness.profile().hasKey(keys::kWonOstrelCoins));
        EXPECT_EQ(m.harness.profile().getInt(keys::kWonOstrelCoins), 0);
        EXPECT_EQ(m.coinText(), "x 2") << "the balance before the winnings until the tap";
        EXPECT_EQ(m.emblemShown(), c.sprite >= 0);
        if (c.sprite < 0) continue;
        // 3 coins take picture 1 and a single coin picture 0, so the index is not the number of
        // coins.
        EXPECT_EQ(m.menu->CoinAwardedEmblem->picture, m.menu->CoinAwardSprites[size_t(c.sprite)]);
        m.step(60);
        m.tap(m.emblem());
        EXPECT_EQ(m.coinText(), "x " + std::to_string(2 + c.won));
    }
}

// Reports the advert's end straight to the manager, then leaves the menu 3 frames into the
// 12-frame wait.
TEST(Adverts, ACoinWatchedForIsPaidEvenWhenTheMenuGoesWithinTheFifthOfASecond) {
    Menu m;
    ASSERT_TRUE(m.runUntil([&] { return m.menu->idle(); }));
    m.ads->onAdvertFinished("rewardedVideo", platform::AdvertResult::Finished);
    m.ads->onAdvertFinished("other", platform::AdvertResult::Finished);  // another placement pays nothing
    m.step(3);
    EXPECT_EQ(m.coins(), 0);
    m.harness.loadScene(content::kLevelScene);  // the menu goes before the delayed call
    // No frame is stepped in between, so the coin must be paid while the scene is changed. Exactly
    // 1 also shows that the other placement added nothing.
    EXPECT_EQ(m.coins(), 1);
}

}  // namespace
