#pragma once
// The hitman's look: copies the controller's state into his animation controller every frame.
#include "platform/anim/parameter_slots.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace match {
class MasterScript;
}

namespace player {

class Player1Controls;
class P1PhysicsScript;

class P1MecanimScript : public platform::ComponentOf<P1MecanimScript> {
public:
    platform::Ref<platform::Object> MScript;  // scene setting

    // Found on creation.
    platform::Ref<platform::Animator> anim;
    platform::Ref<match::MasterScript> Masterscript;
    platform::Ref<Player1Controls> Player1Script;
    platform::Ref<P1PhysicsScript> P1Physics;

    // The parameters set every frame, found once in the controller.
    platform::ParameterSlots<36> slots_;

    P1MecanimScript();
    P1MecanimScript(const P1MecanimScript& other) = default;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace player
