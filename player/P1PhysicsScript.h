#pragma once
// The hitman's body: on the physics clock the rigid body moves at the controller's speed
// command, and every frame the ragdoll is either animated (kinematic bones) or falling.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Rigidbody;
class Animator;
class Ragdoll;
}  // namespace platform
namespace match {
class MasterScript;
}

namespace player {

class Player1Controls;

class P1PhysicsScript : public platform::ComponentOf<P1PhysicsScript> {
public:
    // Scene settings.
    platform::Ref<platform::Object> MScript;
    platform::Ref<platform::Object> ROOT;  // the ragdoll's root bone
    float movespeed = 50.0f;               // velocity per unit of the speed command

    // Found on creation.
    platform::Ref<Player1Controls> PlayerScript;
    platform::Ref<platform::Rigidbody> Player1RB;
    platform::Ref<match::MasterScript> Masterscript;
    platform::Ref<platform::Object> Player;
    std::vector<platform::Ref<platform::Rigidbody>> ragdollbodies;

    bool RDKinematic = true;  // true: animated body; false: ragdoll (set at death)
    bool grounded = false;    // the feet touch the ground (RootCollision)
    // Handed to the animation; nothing in play sets them.
    bool hitground = false;
    bool hitup = false;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

private:
    platform::Animator* animator() const;
    platform::Ragdoll* ragdoll();

    // Found once under ROOT rather than searched for among all its bones every frame.
    platform::Ref<platform::Object> ragdollRoot_;
    platform::Ref<platform::Ragdoll> ragdoll_;
};

}  // namespace player
