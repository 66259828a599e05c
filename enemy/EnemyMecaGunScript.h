#pragma once
// The gunman's pistol: its slide kicks with the controller's "Fire", and each shot sounds once,
// lower and slower while the hitman's focus slows the world.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

namespace enemy {

class EnemyControls;

class EnemyMecaGunScript : public platform::ComponentOf<EnemyMecaGunScript> {
public:
    static constexpr float kSlowMotionPitch = 0.4f;

    // Looked up before the first frame, on the gun's own object.
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::AudioSource> audioshot;
    // The gunman whose gun this is: the controller on the root of the gun's hierarchy.
    platform::Ref<EnemyControls> enemy;

    // The four shot sounds, by clip name (template).
    std::string shot1 = "enemyShot1";
    std::string shot2 = "enemyShot2";
    std::string shot3 = "enemyShot3";
    std::string shot4 = "enemyShot4";

    int randomshot = 0;
    float shotsound = 0.0f;
    bool _switch = true;
    platform::Ref<platform::Object> Master;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace enemy
