// The splash that opens the menu, frame by frame at 1/60 s: the engine logo's 30 frames, the 24
// pictures 0.05 s apart, the second's hold, the fade whose steps run on in the frame the black
// image clears, and the skips by key, click, Escape and the pad's A held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/menu_art.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/support/menu_fixture.h"

namespace {

using frontend::MainMenuScript;
using test_support::MenuFixture;

constexpr double kFrame = 1.0 / 60.0;

// What the splash showed at the end of one frame.
struct Seen {
    int frame;
    int picture;
    int fadeStep;
    float alphau, alphaf;
    bool locked;
};

struct Recorder {
    explicit Recorder(MenuFixture& fixture) : m(fixture) {}
    MenuFixture& m;
    std::vector<Seen> seen;
    int frame = 1;  // the fixture ran the first frame

    void record() {
        seen.push_back(
            {frame, m.menu->splashPicture(), m.menu->fadeStep(), m.menu->alphau, m.menu->alphaf, m.menu->splashScreenLock});
    }
    // Runs frames to the splash's end; `before(frame)` may inject the next frame's input.
    void run(const std::function<void(const Seen&)>& before = {}) {
        record();
        while (seen.back().locked && frame < 1000) {
            if (before) before(seen.back());
            m.harness.step(1);
            ++frame;
            record();
        }
    }
    // The first frame at whose end `test` held, or -1.
    int firstWhere(const std::function<bool(const Seen&)>& test) const {
        for (const Seen& s : seen)
            if (test(s)) return s.frame;
        return -1;
    }
    const Seen& at(int f) const { return seen[size_t(f - 1)]; }
};

TEST(Splash, UnskippedItTakesItsFramesAndTimeAndLeavesTheFadeBelowZero) {
    MenuFixture m;
    ASSERT_NE(m.menu, nullptr);
    ASSERT_EQ(m.menu->splashscreenimages.size(), size_t(content::kSplashPictureCount));
    platform::Button* start = m.node("MainPage/Buttons/Start")->getComponent<platform::Button>();
    Recorder r(m);
    r.run([&](const Seen& s) {
        if (s.locked) {
            EXPECT_FALSE(start->interactable) << "the buttons stay locked through the splash, frame " << s.frame;
        }
    });

    // The logo's 30 frames, then each picture 3 frames (0.05 s) after the one before.
    EXPECT_NEAR(r.at(30).alphau, 1.0f - 30 * 0.093f, 1e-4f);
    const int first = r.firstWhere([](const Seen& s) { return s.picture == 0; });
    EXPECT_EQ(first, 31);
    for (int p = 1; p < content::kSplashPictureCount; ++p)
        EXPECT_EQ(r.firstWhere([p](const Seen& s) { return s.picture == p; }), first + 3 * p) << "picture " << p;
    // The last picture holds 0.05 s and then a second before the fade's first step.
    const int fadeStart = r.firstWhere([](const Seen& s) { return s.fadeStep == 0; });
    EXPECT_EQ(fadeStart, first + 3 * 23 + 3 + 60);
    // The black image fades only from step 21; it is clear at step 31, and every step after
    // runs in that frame.
    EXPECT_EQ(r.at(fadeStart + 3 * 20).alphaf, 1.0f);
    EXPECT_LT(r.at(fadeStart + 3 * 21).alphaf, 1.0f);
    const int end = r.firstWhere([](const Seen& s) { return !s.locked; });
    EXPECT_EQ(end, fadeStart + 3 * 31);
    EXPECT_EQ(r.at(end).fadeStep, MainMenuScript::kFadeSteps - 1);
    // 30 frames + 24 x 0.05 s + 1 s + 31 x 0.05 s from the first frame to the last.
    EXPECT_NEAR((end - 1) * kFrame, 30 * kFrame + 24 * 0.05 + 1.0 + 31 * 0.05, 1e-9);
    EXPECT_NEAR(m.menu->alphaf, 1.0f - 27 * 0.093f, 1e-4f);
    EXPECT_NEAR(m.menu->alphas, 1.0f - 48 * 0.093f, 1e-4f);
    EXPECT_FALSE(m.menu->skipSplashScreen);

    // The splash image is gone, the fade image clear, the menu usable.
    m.harness.step(1);
    EXPECT_EQ(m.node("Splash"), nullptr);
    EXPECT_LE(m.menu->fadeObj->drawnColor().a, 0.0f);
    EXPECT_TRUE(start->interactable);
    EXPECT_TRUE(m.menu->idle());
}

TEST(Splash, ASkipSpeedsUpWhatIsLeftAndStillLeavesTheFadeBelowZero) {
    struct Case {
        const char* name;
        std::function<bool(const Seen&)> when;  // skip in the frame after the first that matches
        std::function<platform::ScriptedInput()> input;
        int holdFrames;  // frames the input is given for
    };
    const Case cases[] = {
        {"space during the logo", [](const Seen& s) { return s.frame == 10; },
         [] { return platform::ScriptedInput{}.keyDown("space"); }, 1},
        {"a click during the pictures", [](const Seen& s) { return s.picture == 5; },
         [] { return platform::ScriptedInput{}.mouseDown(platform::MouseButton::Left, platform::Vec2(900.0f, 500.0f)); }, 1},
        {"Escape during the fade at step 10", [](const Seen& s) { return s.fadeStep == 10; },
         [] { return platform::ScriptedInput{}.keyDown("escape"); }, 1},
        {"the pad's A held into fade step 20", [](const Seen& s) { return s.fadeStep == 19; },
         [] { return platform::ScriptedInput{}.button("AP1"); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture m;
        Recorder r(m);
        int skipFrame = -1;  // the frame the input arrives in
        int given = 0;
        r.run([&](const Seen& s) {
            if (skipFrame < 0 && c.when(s)) skipFrame = s.frame + 1;
            if (skipFrame > 0 && given < c.holdFrames) {
                m.input().inject(c.input());
                ++given;
            }
        });
        ASSERT_GT(skipFrame, 0);
        EXPECT_TRUE(m.menu->skipSplashScreen);
        EXPECT_EQ(m.menu->speedLogos, MainMenuScript::kSkippedSpeed);
        const Seen& skipped = r.at(skipFrame);
        const int end = r.firstWhere([](const Seen& s) { return !s.locked; });
        ASSERT_GT(end, 0);
        EXPECT_LT(m.menu->alphaf, 0.0f) << "the fade to the level starts below 0";
        EXPECT_LT(end, 256) << "sooner than the whole splash";

        if (skipped.picture < 0) {
            // The logo keeps its 30 frames; then every picture goes by in one frame and both
            // images fade from the first step.
            EXPECT_EQ(r.firstWhere([](const Seen& s) { return s.picture >= 0; }), 31);
            EXPECT_EQ(r.at(31).picture, content::kSplashPictureCount - 1);
            EXPECT_EQ(r.at(31).fadeStep, 0);
            EXPECT_NEAR(r.at(31).alphaf, 0.8f, 1e-5f);
            EXPECT_NEAR(r.at(30).alphau, 1.0f - 10 * 0.093f - 20 * 0.2f, 1e-4f) << "the logo fades faster once skipped";
        } else if (skipped.fadeStep < 0) {
            // Once the shown picture's time is up, the pictures left go by in one frame, without
            // the second's hold.
            const int next = r.firstWhere([&](const Seen& s) { return s.frame >= skipFrame && s.picture > skipped.picture; });
            ASSERT_GT(next, 0);
            EXPECT_LT(next - skipFrame, 3);
            EXPECT_EQ(r.at(next).picture, content::kSplashPictureCount - 1);
            EXPECT_EQ(r.at(next).fadeStep, 0);
            EXPECT_NEAR(r.at(next).alphaf, 0.8f, 1e-5f);
        } else {
            // The black image fades from the next step on, though the step is 20 or below.
            const int nextStep =
                r.firstWhere([&](const Seen& s) { return s.frame >= skipFrame && s.fadeStep > r.at(skipFrame - 1).fadeStep; });
            ASSERT_GT(nextStep, 0);
            EXPECT_LE(r.at(nextStep).fadeStep, MainMenuScript::kFadeImageFromStep);
            EXPECT_NEAR(r.at(nextStep).alphaf, 0.8f, 1e-5f);
        }
    }
}

// The splash pictures are big: each is read a little before it shows, emptied once the splash
// has gone past it, and read again for the next visit to the menu.
TEST(Splash, EachPictureIsThereWhenShownAndOnlyAFewAreHeldAtOnce) {
    auto held = [](const MainMenuScript& menu) {
        int count = 0;
        for (const auto& picture : menu.splashscreenimages) count += picture->width > 1 ? 1 : 0;
        return count;
    };
    for (int visit = 1; visit <= 2; ++visit) {
        MenuFixture m;
        ASSERT_NE(m.menu, nullptr);
        int most = 0;
        Recorder r(m);
        r.run([&](const Seen& s) {
            if (s.picture >= 0 && s.locked) {
                EXPECT_EQ(m.menu->splashscreenimages[size_t(s.picture)]->width, 960)
                    << "visit " << visit << ", picture " << s.picture << " shown at frame " << s.frame;
            }
            most = std::max(most, held(*m.menu));
        });
        EXPECT_LE(most, 7) << "visit " << visit;
        m.harness.step(2);
        EXPECT_EQ(held(*m.menu), 0) << "visit " << visit << ": all given back once the splash is over";
    }
}

}  // namespace
