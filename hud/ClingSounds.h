#pragma once
// On a practice target: a pad's right trigger going from partly to fully pressed while the
// hitman aims at something tagged "Target" rings one of four metallic clings. Touch firing
// rings none; aiming away disarms it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class AudioSource;
}
namespace player {
class Player1Controls;
}

namespace hud {

class ClingSounds : public platform::ComponentOf<ClingSounds> {
public:
    platform::Ref<platform::AudioSource> sourcecling;  // taken from its own object
    // The four clips, by clip name (scene).
    std::string cling1 = "cling1";
    std::string cling2 = "cling2";
    std::string cling3 = "cling3";
    std::string cling4 = "cling4";
    int randomcling = 0;                        // the last draw, 1..4
    float clingsound = 0.0f;                    // the trigger axis "RT" this frame, 0..1
    bool _switch = false;                       // armed: the trigger has been below full since the last cling
    platform::Ref<platform::Object> PS1;        // scene: the player
    platform::Ref<player::Player1Controls> P1;  // taken from PS1

    void onStart() override;
    void onUpdate() override;
};

}  // namespace hud
