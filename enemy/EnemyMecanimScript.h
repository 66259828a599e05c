#pragma once
// The gunman's look: copies the controller's fields into its animation controller every frame.
#include "platform/anim/parameter_slots.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {
class Player1Controls;
}

namespace enemy {

class EnemyControls;
class EnemyPhysicsScript;

class EnemyMecanimScript : public platform::ComponentOf<EnemyMecanimScript> {
public:
    // Looked up on creation.
    platform::Ref<platform::Animator> anim;
    platform::Ref<EnemyControls> EnemyScript;
    platform::Ref<player::Player1Controls> PlayerScript;
    platform::Ref<EnemyPhysicsScript> EnemyPhysics;

    // The parameters set every frame, found once in the controller.
    platform::ParameterSlots<28> slots_;

    EnemyMecanimScript();
    EnemyMecanimScript(const EnemyMecanimScript& other) = default;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace enemy
