#include "app/autoplay/autoplay_hand.h"

#include "platform/input/scripted_input.h"

namespace app {

void AutoplayHand::swipe(platform::Vec2 from, platform::Vec2 to) {
    if (busy()) return;
    from_ = from;
    to_ = to;
    step_ = Step::Down;
}

void AutoplayHand::play(platform::ScriptedInput& input) {
    switch (step_) {
        case Step::Idle: return;
        case Step::Down:
            input.touchDown(kFinger, from_);
            step_ = Step::Up;
            return;
        case Step::Up:
            // A moved touch ends where it was lifted; the game measures the swipe to there.
            if (to_ != from_) input.touchMove(kFinger, to_);
            input.touchUp(kFinger, to_);
            step_ = Step::Idle;
            return;
    }
}

}  // namespace app
