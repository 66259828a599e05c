#pragma once
// The gunman's body on the physics clock: every step its rigid body walks at the controller's
// walking value, keeping whatever the world does to its height and depth. Every frame it also
// holds the skeleton's bodies animated (kinematic) or, once the gunman is killed, lets them fall
// as a ragdoll; the switch is one-way.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Rigidbody;
}

namespace enemy {

class EnemyControls;

class EnemyPhysicsScript : public platform::ComponentOf<EnemyPhysicsScript> {
public:
    static constexpr float kRagdollPartMass = 5.0f;

    // Looked up on creation.
    platform::Ref<EnemyControls> EnemyScript;
    platform::Ref<platform::Object> Enemy;
    platform::Ref<platform::Rigidbody> EnemyRB;

    // The skeleton's root bone (template) and what lies under it, gathered on creation.
    platform::Ref<platform::Object> ROOT;
    std::vector<platform::Ref<platform::Rigidbody>> ragdollbodies;
    std::vector<platform::Ref<platform::Object>> boneTransforms;
    // True while the body is animated; a killing shot clears it.
    bool RDKinematic = true;

    static constexpr float kMoveSpeed = 50.0f;  // the default of the "gunman.movespeed" setting
    float movespeed = kMoveSpeed;               // a walking value of 0.25 moves 12.5 units per second
    // Read by the gunman's animation; the template gives their values.
    bool grounded = false;
    bool hitground = false;
    bool hitup = false;

    void onCreate() override;
    void onUpdate() override;
    void onPhysicsStep() override;
};

}  // namespace enemy
