/*
 * Clears the fighters out of a scene and loads another after a real-time wait.
 */
#include "match/scene_change.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace match {

void destroyRigidBodyRoots(platform::Scene& scene) {
    for (platform::Rigidbody* body : scene.findObjectsOfType<platform::Rigidbody>(true)) {
        if (body->object().isTemplate()) continue;
        platform::Object& root = body->object().root();
        // Several bodies can share a root, as a ragdoll's bones do; the check destroys it once.
        if (!root.isBeingDestroyed()) scene.destroy(root);
    }
}

platform::Sequence loadSceneAfterRealWait(platform::Engine& engine, int index, double seconds) {
    // `engine` is held by reference across the wait, so it must outlive it.
    co_await platform::waitRealSeconds(seconds);
    engine.loadScene(index);
}

}  // namespace match
