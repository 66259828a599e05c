#pragma once
// The two-layer health bar: after a hit the white bar shows the stored health at once and the
// red bar under it slides down to it within about a second.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {

class Player1Controls;

class HealthSliderSystem : public platform::ComponentOf<HealthSliderSystem> {
public:
    platform::Ref<Player1Controls> PlayerScript;  // found on creation

    void onCreate() override;
    // Starts one bar run for the hit just taken (several may run side by side).
    void start(float tHealth);
    platform::Sequence run(float tHealth);
};

}  // namespace player
