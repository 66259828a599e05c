#pragma once
// Stands the ammunition display's row up again whenever the pistol's rounds go up: a reload, a
// bought magazine or the magazine a grab takes. (A reload and a shot in one pull leave 6
// rounds, so the rise is what counts, not reaching 7.)
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {
class Player1Controls;
}

namespace hud {

class AmmoAnimationArray;

class AmmoRefillReset : public platform::ComponentOf<AmmoRefillReset> {
public:
    platform::Ref<player::Player1Controls> player;  // scene
    platform::Ref<AmmoAnimationArray> display;      // scene

    void onStart() override;
    void onUpdate() override;

private:
    int lastAmmo_ = 0;
};

}  // namespace hud
