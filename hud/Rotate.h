#pragma once
// Spins its object about the vertical axis at 100 degrees a second of scaled time, keeping the
// tilt about x and z it was given (the ceiling fans).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hud {

class Rotate : public platform::ComponentOf<Rotate> {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    platform::Vec3 angle{0.0f};  // Euler angles in degrees, taken before the first frame

    void onStart() override;
    void onUpdate() override;
};

}  // namespace hud
