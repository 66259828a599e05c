// SDL's events become the same input as scripted frames (events pushed into SDL's own queue;
// no window and no display needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "tests/support/input_schema.h"

using namespace platform;

namespace {

// Pushes events into SDL's queue and runs one frame, so they are translated by the same code that
// handles real devices.
TEST(SdlInput, EventsFromSdlReachTheFrame) {
    setLogToStderr(false);
    Engine engine{EngineOptions{}};
    Settings settings(inputtest::inputSchema());
    InputOptions options;
    options.useSdl = true;
    options.settings = &settings;
    InputModule& input = installInput(engine, options);
    engine.replaceSceneNow(0, "Empty", {});
    if (!input.usesSdl()) GTEST_SKIP() << "SDL's event system does not start here";

    // The braces zero the event, so its repeat field is 0 and it counts as a first press.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    SDL_Event repeat = key;
    // A different key from the real press, so that only the repeat could have set it.
    repeat.key.keysym.sym = SDLK_a;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 80;  // from the top
    SDL_PushEvent(&mouse);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.75f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    engine.runFrame();

    EXPECT_TRUE(input.getKeyDown("space"));
    EXPECT_TRUE(input.getButtonDown("AP1"));
    EXPECT_FALSE(input.getKey("a")) << "key repeats are not presses";
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // SDL counts y from the top and the module from the bottom: 80 becomes 1000.
    EXPECT_EQ(input.mousePosition(), Vec2(100, 1080 - 80));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(input.touch(0).fromMouse);
    // SDL gives fingers as fractions of the window: 0.75 * 1920 = 1440, and (1 - 0.25) * 1080 =
    // 810.
    EXPECT_EQ(input.touch(1).position, Vec2(1440, 810));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit request is seen only once a frame has drained the queue.
    engine.runFrame();
    EXPECT_TRUE(engine.quitRequested());
    setLogToStderr(true);
}

}  // namespace
