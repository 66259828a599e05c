// Where a window opens: the size and place the player left it at, made to fit today's screens.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/window.h"

using namespace platform;

namespace {

// One row of the table: the wish, the screens present and the result due. A WindowPlacement's
// values run placed, x, y, width, height.
struct Case {
    const char* what;
    WindowPlacement wanted;
    std::vector<ScreenArea> screens;
    WindowPlacement expected;
};

}  // namespace

TEST(WindowPlacement, TheRememberedPlaceFitsTheScreensThereAre) {
    // The monitor starts at x 1920, where the laptop's screen ends, so x 2200 lies on the second
    // screen.
    const ScreenArea laptop{0, 0, 1920, 1050};
    const ScreenArea monitor{1920, 0, 2560, 1410};
    // Centring halves the spare room: 1280x720 on 1920x1050 leaves 640 and 330, so it opens at
    // 320, 165. Shrinking scales both sides alike: 1600x900 on a screen 800 wide becomes 800x450.
    // Pulling back moves without resizing: 1000 wide at x 1400 would end at 2400, so x becomes
    // 1920 - 1000 = 920.
    const Case cases[] = {
        {"a fresh window opens centred at its size", {false, 0, 0, 1280, 720}, {laptop}, {false, 320, 165, 1280, 720}},
        {"a small screen shrinks it, keeping its shape", {false, 0, 0, 1280, 720}, {{0, 0, 1024, 576}}, {false, 0, 0, 1024, 576}},
        {"a tall, narrow screen too", {false, 0, 0, 1600, 900}, {{0, 0, 800, 1200}}, {false, 0, 375, 800, 450}},
        {"a placed window comes back where it was", {true, 100, 80, 1280, 720}, {laptop}, {true, 100, 80, 1280, 720}},
        {"on the second screen too", {true, 2200, 300, 1280, 720}, {laptop, monitor}, {true, 2200, 300, 1280, 720}},
        {"half off its screen it is pulled back on",
         {true, 1400, 600, 1000, 700},
         {laptop, monitor},
         {true, 920, 350, 1000, 700}},
        {"its screen gone, it is centred on the first", {true, 2200, 300, 1280, 720}, {laptop}, {true, 320, 165, 1280, 720}},
        {"a place far outside every screen", {true, -60000, 60000, 1280, 720}, {laptop}, {true, 320, 165, 1280, 720}},
        {"no screens known: as asked", {true, 5, 6, 1280, 720}, {}, {true, 5, 6, 1280, 720}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = fitWindowToScreens(c.wanted, c.screens);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
        // The position counts for a placed window, or when there is exactly one screen to centre
        // on.
        if (c.expected.placed || c.screens.size() == 1) {
            EXPECT_EQ(got.x, c.expected.x) << c.what;
            EXPECT_EQ(got.y, c.expected.y) << c.what;
        }
    }
}
