#pragma once
// The trigger at the hitman's feet: the ground staying in it means he stands on it.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {

class P1PhysicsScript;

class RootCollision : public platform::ComponentOf<RootCollision> {
public:
    platform::Ref<P1PhysicsScript> P1Physics;  // found on creation in the parents

    void onCreate() override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};

}  // namespace player
