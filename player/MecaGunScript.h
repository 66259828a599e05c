#pragma once
// The hitman's pistol: its slide kicks with the controller's "Fire", and each trigger pull
// sounds one of four shots, lower and slower while focus slows the world.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform
namespace match {
class MasterScript;
}

namespace player {

class Player1Controls;

class MecaGunScript : public platform::ComponentOf<MecaGunScript> {
public:
    static constexpr float kFocusPitch = 0.4f;

    // The player and the match director's object (scene); when unset, the root of the gun's
    // hierarchy and the object tagged "MasterScript".
    platform::Ref<platform::Object> Player1;
    platform::Ref<platform::Object> Master;
    // Found before the first frame.
    platform::Ref<Player1Controls> Player1Script;
    platform::Ref<match::MasterScript> MScript;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::AudioSource> audioshot;

    // The four shot sounds, by clip name (scene).
    std::string shot1 = "shot1";
    std::string shot2 = "shot2";
    std::string shot3 = "shot3";
    std::string shot4 = "shot4";

    int randomshot = 0;
    float shotsound = 0.0f;
    bool _switch = true;  // armed again once the pull is over

    void onStart() override;
    void onUpdate() override;
};

}  // namespace player
