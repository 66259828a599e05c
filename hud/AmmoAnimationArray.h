#pragma once
// The ammunition display: a row of cartridges, the last fired first, and two spare-magazine
// icons. It counts the hitman's shots off his SingleFrameShot and arms one cartridge per shot;
// resetBullets() stands the row up again (bound to a full magazine by the level).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {
class Player1Controls;
}

namespace hud {

class AmmoBulletAnimation;

class AmmoAnimationArray : public platform::ComponentOf<AmmoAnimationArray> {
public:
    static constexpr int kFullRow = 8;  // a full pistol of 7, plus one

    std::vector<platform::Ref<AmmoBulletAnimation>> bullet;  // index 0 first; the last fires first
    std::vector<platform::Ref<platform::Object>> magazines;  // the two spare-magazine icons
    platform::Ref<platform::Object> player;
    platform::Ref<platform::Object> mainCamera;  // scene; when unset, the first main camera
    int ammo_ = 0;                               // cartridges still standing: indices 0 .. ammo_ - 1

    void onStart() override;
    void onUpdate() override;
    // After all updates: spent shells ride along with the camera (the row stands in its view).
    void onLateUpdate() override;
    void resetBullets();

private:
    player::Player1Controls* controls() const;
    float cameraX() const;
    float lastCameraX_ = 0.0f;
};

}  // namespace hud
