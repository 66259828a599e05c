// Ray casts: the closest hit on the mask's layers, triggers included, skipping any collider
// that holds the ray's origin.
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

struct ClosestCollider : btCollisionWorld::RayResultCallback {
    ClosestCollider(const Vec3& origin, uint32_t mask) : origin_(origin), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (uint32_t(proxy->m_collisionFilterGroup) & mask_) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
        if (info == nullptr) return m_closestHitFraction;
        NativeCollider* nc = info->collider;
        if (nc == nullptr && info->body != nullptr) {
            const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            const auto& children = info->body->children;
            if (index >= 0 && size_t(index) < children.size()) nc = children[size_t(index)];
        }
        if (nc == nullptr || (layerBit(nc->layer) & mask_) == 0) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        if (nc->component->containsPoint(origin_)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = nc;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Vec3 origin_;
    uint32_t mask_;
    NativeCollider* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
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

    ClosestCollider callback(origin, layerMask);
    state_->world.rayTest(toBt(origin), toBt(end), callback);
    const bool found = callback.hit != nullptr;
    if (found) {
        const float distance = float(callback.m_closestHitFraction) * reach;
        hit.point = origin + unit * distance;
        hit.distance = distance;
        hit.normal = normalizedOrZero(toVec(callback.normal));
        hit.collider = Ref<Collider>(callback.hit->component);
        hit.object = Ref<Object>(&callback.hit->component->object());
        hit.rigidbody = Ref<Rigidbody>(callback.hit->body != nullptr ? callback.hit->body->component : nullptr);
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
