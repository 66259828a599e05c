#pragma once
// The built-in player's finger. It makes the touches a person's thumb would: a tap (down in one
// frame, up at the same point in the next) and a swipe (down at one point, up at another a frame
// later). One gesture at a time, so the game never sees two of the player's fingers at once: a
// second finger would also be the game's two-finger shot.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {
struct ScriptedInput;
}

namespace app {

class AutoplayHand {
public:
    // The device number of the finger (no real touch screen hands it out).
    static constexpr int64_t kFinger = 0x4150;

    bool busy() const { return step_ != Step::Idle; }
    // Screen pixels, origin bottom-left, y up.
    void tap(platform::Vec2 at) { swipe(at, at); }
    void swipe(platform::Vec2 from, platform::Vec2 to);
    // Adds this frame's touch events, if a gesture is under way.
    void play(platform::ScriptedInput& input);

private:
    enum class Step { Idle, Down, Up };
    Step step_ = Step::Idle;
    platform::Vec2 from_{0.0f};
    platform::Vec2 to_{0.0f};
};

}  // namespace app
