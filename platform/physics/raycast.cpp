// Ray casts: the closest hit on the mask's layers, triggers included, skipping any collider
// that holds the ray's origin.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Rays longer than this are cut to it (an endless ray is asked for with infinity).
constexpr float kLongestRay = 100000.0f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        log("physics: a ray cast was given a value that is not a number (origin, direction or length); no hit");
        return false;
    }
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) {
        log("physics: a ray cast was given a zero direction; no hit");
        return false;
    }
    if (!(maxDistance > 0.0f)) return false;
    const float reach = std::min(maxDistance, kLongestRay);
    const Vec3 unit = direction / length;
    const Vec3 end = origin + unit * reach;

    // A collider moved, switched, re-layered or made in this frame is met as it stands now.
    syncForRays(layerMask);
    RayIndex& index = state_->rayIndex;
    if (index.stale()) index.rebuild(state_->world.getCollisionObjectArray());
    const RayIndexHit best = index.closest(origin, end, layerMask, origin);
    NativeCollider* closest = best.collider;
    const btVector3 normal = best.normal;
    const float distance = best.fraction * reach;
    const bool found = closest != nullptr;
    if (found) {
        hit.point = origin + unit * distance;
        hit.distance = distance;
        hit.normal = normalizedOrZero(toVec(normal));
        hit.collider = Ref<Collider>(closest->component);
        hit.object = Ref<Object>(&closest->component->object());
        hit.rigidbody = Ref<Rigidbody>(closest->body != nullptr ? closest->body->component : nullptr);
    }
    if (state_->debugRays) {
        drawLine(origin, found ? hit.point : end, found ? Vec4(1.0f, 0.2f, 0.2f, 1.0f) : Vec4(0.6f, 0.6f, 0.6f, 1.0f));
    }
    return found;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask) {
    RaycastHit hit;
    if (raycast(origin, direction, maxDistance, layerMask, hit)) return hit;
    return std::nullopt;
}

}  // namespace platform
