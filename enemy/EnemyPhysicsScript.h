#pragma once
// The gunman's body on the physics clock: every step its rigid body walks at the controller's
// walking value, keeping whatever the world does to its height and depth.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Rigidbody;
}

namespace enemy {

class EnemyControls;

class EnemyPhysicsScript : public platform::ComponentOf<EnemyPhysicsScript> {
public:
    // Looked up on creation.
    platform::Ref<EnemyControls> EnemyScript;
    platform::Ref<platform::Object> Enemy;
    platform::Ref<platform::Rigidbody> EnemyRB;

    float movespeed = 50.0f;  // a walking value of 0.25 moves 12.5 units per second
    // Read by the gunman's animation; the template gives their values.
    bool grounded = false;
    bool hitground = false;
    bool hitup = false;

    void onCreate() override;
    void onPhysicsStep() override;
};

}  // namespace enemy
