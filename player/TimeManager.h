#pragma once
// Slow motion and frozen time: focus runs the world at a quarter, the panels stop it.
#include "platform/core/component.h"

namespace player {

class TimeManager : public platform::ComponentOf<TimeManager> {
public:
    float slowdownFactor = 0.25f;
    float originalFixedDeltaTime = 0.02f;

    void onStart() override;

    void DoSlowmotion();
    void DoNormalmotion();
    // A millionth rather than zero, so that timed sequences and the clocks keep their order.
    void DoStopTime();
};

}  // namespace player
