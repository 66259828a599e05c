#include "player/RootCollision.h"

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "player/P1PhysicsScript.h"

namespace player {

void RootCollision::onCreate() { P1Physics = object().getComponentInParent<P1PhysicsScript>(); }

void RootCollision::onTriggerStay(platform::Collider& other) {
    P1PhysicsScript* body = P1Physics.get();
    if (body != nullptr && other.object().layer() == platform::layerFromName("Environment")) body->grounded = true;
}

void RootCollision::onTriggerExit(platform::Collider& /*other*/) {
    // Whatever leaves, the next stay of the ground says whether he still stands.
    if (P1PhysicsScript* body = P1Physics.get()) body->grounded = false;
}

}  // namespace player
