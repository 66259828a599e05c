#pragma once
// The shared level with the hitman in it, driven with scripted input on a 1920 x 1080 screen.
#include <functional>

#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "tests/support/level_fixture.h"

namespace player_test {

struct Level : test_support::Level {
    player::Player1Controls*& p = player;
    platform::InputModule* input = harness.engine().service<platform::InputModule>();

    // Past the opening 0.1 s in which the hitman aims right by himself.
    explicit Level(const std::function<void(platform::Settings&)>& configure = {})
        : test_support::Level({.quietLog = false, .openingFrames = 8, .beforeLoad = [&configure](platform::Harness& h) {
                                   if (configure) configure(h.settings());
                               }}) {}

    float width() const { return float(input->screenWidth()); }
    void inject(const platform::ScriptedInput& in) { input->inject(in); }
    double gameTime() { return harness.engine().time().time(); }
    double realTime() { return harness.engine().time().realTime(); }
};

}  // namespace player_test
