// The menu's buttons as a player meets them once the splash has ended: the selection's flicker,
// the pointer selecting what it passes over, the flash of a click written over the flicker,
// Start and Exit, the extras page's sub-pages picked by the selected entry and scrolled by the
// "RASVP1" axis, the back button, and the gallery that keeps to its two pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/ARTrblb.h"
#include "frontend/ButtonAnimation.h"
#include "frontend/ScrollingText.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "tests/support/menu_fixture.h"

namespace {

using frontend::ARTrblb;
using frontend::ButtonAnimation;
using platform::Vec4;
using test_support::MenuFixture;

struct Menu : MenuFixture {
    Menu() { finishSplash(); }
    ButtonAnimation* anim(const std::string& path) { return node(path)->getComponent<ButtonAnimation>(); }
    Vec4 label(const std::string& path) { return anim(path)->txt->color; }
};

constexpr float kGrey = 167.0f / 255.0f;

TEST(MenuButtons, TheSelectionFlickersAndThePointerSelectsWhatItPasses) {
    Menu m;
    ASSERT_EQ(m.ui().selected(), m.pages->startButton.get());
    for (int i = 0; i < 20; ++i) {
        m.harness.step(1);
        const float expected = platform::pingPong(float(m.harness.engine().time().realTime()), 1.0f);
        EXPECT_NEAR(m.label("MainPage/Buttons/Start").a, expected, 1e-5f);
        EXPECT_EQ(m.label("MainPage/Buttons/Options"), Vec4(kGrey, kGrey, kGrey, 1.0f)) << "the others stay grey";
    }
    EXPECT_NEAR(m.label("MainPage/Buttons/Start").r, kGrey, 1e-6f);

    // The mouse over OPTIONS selects it; it flickers, START stops.
    m.input().inject(platform::ScriptedInput{}.mouseMove(m.centreOf("MainPage/Buttons/Options")));
    m.harness.step(1);
    EXPECT_TRUE(m.anim("MainPage/Buttons/Options")->flikr);
    EXPECT_EQ(m.ui().selected(), m.node("MainPage/Buttons/Options"));
    EXPECT_EQ(m.label("MainPage/Buttons/Start"), Vec4(kGrey, kGrey, kGrey, 1.0f));
    m.input().inject(platform::ScriptedInput{}.mouseMove(platform::Vec2(1800.0f, 60.0f)));
    m.harness.step(1);
    EXPECT_FALSE(m.anim("MainPage/Buttons/Options")->flikr);
}

TEST(MenuButtons, AClickFlashesThirtyColoursOverTheFlicker) {
    Menu m;
    m.press("down");  // OPTIONS is selected, so the flicker would write its label every frame
    ASSERT_EQ(m.ui().selected(), m.node("MainPage/Buttons/Options"));
    const std::string options = "MainPage/Buttons/Options";
    m.input().inject(platform::ScriptedInput{}.keyDown("return"));
    m.harness.step(1);  // the click's frame: the flash's frame 0
    EXPECT_TRUE(m.anim(options)->flashing());
    struct Step {
        int frame;
        float rgb, alpha;
    };
    int frame = 0;
    for (const Step& s : {Step{0, 0.066f, 1.066f}, Step{1, 0.132f, 1.132f}, Step{14, 0.99f, 1.99f}, Step{15, 0.99f, 1.99f},
                          Step{16, 0.924f, 1.924f}, Step{29, 0.066f, 1.066f}}) {
        while (frame < s.frame) {
            m.harness.step(1);
            ++frame;
        }
        const Vec4 c = m.label(options);
        EXPECT_NEAR(c.r, s.rgb, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(c.b, s.rgb, 1e-4f) << "frame " << s.frame;
        EXPECT_NEAR(c.a, s.alpha, 1e-4f) << "frame " << s.frame;
    }
    m.harness.step(1);
    EXPECT_FALSE(m.anim(options)->flashing());
    EXPECT_EQ(m.label(options), Vec4(kGrey, kGrey, kGrey, 1.0f));
    EXPECT_EQ(m.pages->top(), frontend::MenuPages::Page::Options) << "the click still does what the button does";
}

TEST(MenuButtons, StartStartsARunAndExitQuits) {
    {
        Menu m;
        m.press("return");
        EXPECT_TRUE(m.menu->starting());
        EXPECT_TRUE(m.anim("MainPage/Buttons/Start")->flashing());
    }
    {
        Menu m;
        EXPECT_FALSE(m.harness.engine().quitRequested());
        m.node("MainPage/Buttons/Exit")->getComponent<platform::Button>()->click();
        EXPECT_TRUE(m.harness.engine().quitRequested());
        EXPECT_FALSE(m.menu->starting());
    }
}

TEST(MenuButtons, TheSelectedEntryPicksTheExtrasPageWhichScrollsAndTheBackButtonLeaves) {
    Menu m;
    m.pages->showExtras();
    m.harness.step(1);
    ButtonAnimation* switcher = m.anim("ExtrasPage/Back");
    ASSERT_TRUE(switcher->Extras);
    const char* pages[] = {"Art", "Community", "Update", "Design", "Log"};
    auto shownPage = [&] {
        int shown = -1, count = 0;
        for (int i = 0; i < 5; ++i) {
            if (m.node(std::string("ExtrasPage/Contents/") + pages[i])->activeSelf()) {
                shown = i;
                ++count;
            }
        }
        return count == 1 ? shown : -1;
    };
    EXPECT_EQ(shownPage(), 0);
    for (int i = 1; i < 5; ++i) {
        m.press("right");  // keys move along the entries; each picks its page by name
        EXPECT_EQ(m.ui().selected()->name(), pages[i]);
        EXPECT_EQ(switcher->activeContent, i);
        EXPECT_EQ(shownPage(), i);
    }
    // A control that is no entry keeps the page: down from COMMUNITY reaches its first link.
    m.ui().setSelected(m.node("ExtrasPage/Tabs/Community"));
    m.harness.step(1);
    m.press("down");
    EXPECT_EQ(m.ui().selected(), m.node("ExtrasPage/Contents/Community/Card/Links/Paypal")) << m.ui().selected()->name();
    EXPECT_EQ(shownPage(), 1);

    // The long page scrolls by the axis: nothing within its dead zone, down with Page Down,
    // back up with the stick, and never past either end.
    m.ui().setSelected(m.node("ExtrasPage/Tabs/Update"));
    m.harness.step(1);
    // A click beside the controls clears the selection; it comes back to UPDATE, not to ART.
    const platform::Vec2 onTheText = m.centreOf("ExtrasPage/Contents/Update/Card/Body");
    m.input().inject(platform::ScriptedInput{}.mouseMove(onTheText).mouseDown(platform::MouseButton::Left, onTheText));
    m.harness.step(1);
    m.input().inject(platform::ScriptedInput{}.mouseUp(platform::MouseButton::Left, onTheText));
    m.harness.step(2);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(m.ui().selected(), m.node("ExtrasPage/Tabs/Update"));
    auto* bar = m.node("ExtrasPage/Contents/Update/Card/Scroll")->getComponent<platform::Scrollbar>();
    auto* text = m.node("ExtrasPage/Contents/Update/Card/Body")->getComponent<frontend::ScrollingText>();
    ASSERT_GT(int(text->lines().size()), text->linesInView()) << "what changed is longer than one page";
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(text->firstLine(), 0);
    for (float axis : {0.05f, -0.05f}) {
        m.input().inject(platform::ScriptedInput{}.axis("RASVP1", axis));
        m.harness.step(1);
        EXPECT_EQ(bar->value(), 1.0f) << axis;
    }
    for (int i = 0; i < 4; ++i) {
        m.input().inject(platform::ScriptedInput{}.axis("RASVP1", -1.0f));
        m.harness.step(1);
    }
    EXPECT_NEAR(bar->value(), 0.6f, 1e-5f);
    m.harness.step(1);
    EXPECT_GT(text->firstLine(), 0);
    for (int i = 0; i < 20; ++i) {
        m.input().inject(platform::ScriptedInput{}.axis("RASVP1", -1.0f));
        m.harness.step(1);
    }
    EXPECT_EQ(bar->value(), 0.0f);
    m.harness.step(1);
    EXPECT_EQ(text->firstLine() + text->linesInView(), int(text->lines().size())) << "the last line shows at the end";
    m.input().inject(platform::ScriptedInput{}.axis("RASVP1", 0.5f));
    m.harness.step(1);
    EXPECT_NEAR(bar->value(), 0.05f, 1e-5f);

    // The mouse drags the bar: pressed at its top, the page is back at its start.
    const platform::Vec2 barCentre = m.centreOf("ExtrasPage/Contents/Update/Card/Scroll");
    const platform::Vec2 barTop = barCentre + platform::Vec2(0.0f, 240.0f);
    m.input().inject(platform::ScriptedInput{}.mouseMove(barTop).mouseDown(platform::MouseButton::Left, barTop));
    m.harness.step(1);
    m.input().inject(platform::ScriptedInput{}.mouseUp(platform::MouseButton::Left, barTop));
    m.harness.step(2);
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(text->firstLine(), 0);

    // Page Down held scrolls through the game's own bindings of the axis.
    m.input().inject(platform::ScriptedInput{}.keyDown("page down"));
    m.harness.step(3);
    m.input().inject(platform::ScriptedInput{}.keyUp("page down"));
    m.harness.step(1);
    EXPECT_LT(bar->value(), 1.0f);

    m.press("backspace");
    EXPECT_TRUE(m.pages->mainMenu->activeSelf());
    EXPECT_FALSE(m.pages->extrasMenu->activeSelf());
    EXPECT_EQ(m.ui().selected(), m.pages->extrasButton.get());
}

TEST(MenuButtons, TheGalleryKeepsToItsTwoPages) {
    Menu m;
    m.pages->showExtras();
    m.harness.step(1);
    auto* gallery = m.harness.find<ARTrblb>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->speed, ARTrblb::kSmoothTime);
    ASSERT_LT(gallery->distance, 0.0f) << "the second page lies one page to the right";
    auto* right = m.node("ExtrasPage/Contents/Art/GoRight")->getComponent<platform::Button>();
    auto* left = m.node("ExtrasPage/Contents/Art/GoLeft")->getComponent<platform::Button>();
    float lowest = 0.0f, highest = 0.0f;
    auto settle = [&] {
        for (int i = 0; i < 200 && gallery->Sliding; ++i) {
            m.harness.step(1);
            lowest = std::min(lowest, gallery->art->anchoredPosition.x);
            highest = std::max(highest, gallery->art->anchoredPosition.x);
        }
    };
    for (int press = 0; press < 4; ++press) {
        right->click();
        m.harness.step(1);
        EXPECT_EQ(gallery->i, 1) << "press " << press;
    }
    settle();
    EXPECT_FALSE(gallery->Sliding);
    EXPECT_EQ(gallery->art->anchoredPosition.x, gallery->distance);
    EXPECT_EQ(gallery->art->anchoredPosition.y, 0.0f);
    for (int press = 0; press < 3; ++press) {
        left->click();
        m.harness.step(1);
        EXPECT_EQ(gallery->i, 0) << "press " << press;
    }
    settle();
    EXPECT_EQ(gallery->art->anchoredPosition.x, 0.0f);
    EXPECT_GE(lowest, gallery->distance) << "the strip never slides past the second page";
    EXPECT_LE(highest, 0.0f) << "nor before the first";
}

}  // namespace
