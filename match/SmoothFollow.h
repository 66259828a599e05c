#pragma once
// An object that trails the point the hitman aims at (or, while an execution camera is on, the
// point his pistol barrel points at), so cameras and effects can look at it.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace player {
class Player1Controls;
}

namespace match {

class MasterScript;

class SmoothFollow : public platform::ComponentOf<SmoothFollow> {
public:
    static constexpr float kSmoothTime = 0.01f;

    platform::Vec3 Target{0.0f};
    platform::Ref<player::Player1Controls> p1Script;
    platform::Ref<MasterScript> master;
    platform::Vec3 currentVelocity{0.0f};

    void onUpdate() override;
};

}  // namespace match
