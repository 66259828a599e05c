#pragma once
// The two-layer health bar: after a hit the white bar shows the stored health at once and the
// red bar under it slides down to it within about a second. It sits on the hitman and hears of
// each hit through his onHealthHit ("HealthHit").
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {
class Player1Controls;
}

namespace hud {

class HealthSliderSystem : public platform::ComponentOf<HealthSliderSystem> {
public:
    platform::Ref<player::Player1Controls> PlayerScript;  // found on creation

    void onCreate() override;
    bool invokeMethod(std::string_view name) override;
    // Starts one bar run for the hit just taken (several may run side by side).
    void start(float tHealth);
    platform::Sequence run(float tHealth);
};

}  // namespace hud
