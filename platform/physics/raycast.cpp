// Ray casts: the closest hit on the mask's layers, triggers included, skipping any collider
// that holds the ray's origin.
#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr float kFirstPiece = 4.0f;
constexpr float kPieceOverlap = 0.01f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct ClosestCollider : btCollisionWorld::RayResultCallback {
    // `origin` is the ray's own origin; the piece runs from `from` to `to`.
    ClosestCollider(const Vec3& origin, const Vec3& from, const Vec3& to, uint32_t mask)
        : origin_(origin), from_(from), mask_(mask) {
        const Vec3 d = to - from;
        for (int i = 0; i < 3; ++i) inverse_[i] = d[i] != 0.0f ? 1.0f / d[i] : std::numeric_limits<float>::infinity();
    }

    // Bullet visits every box along the whole ray; a box that starts beyond the closest hit so
    // far cannot hold a closer one, so its shape is not tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((uint32_t(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
        float enter = 0.0f;
        float leave = float(m_closestHitFraction);
        for (int i = 0; i < 3; ++i) {
            float t0 = (float(proxy->m_aabbMin[i]) - from_[i]) * inverse_[i];
            float t1 = (float(proxy->m_aabbMax[i]) - from_[i]) * inverse_[i];
            if (std::isnan(t0) || std::isnan(t1)) continue;  // parallel and on a slab's face
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
        if (info == nullptr) return m_closestHitFraction;
        NativeCollider* nc = info->collider;
        if (nc == nullptr && info->body != nullptr) {
            const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            const auto& children = info->body->children;
            if (index >= 0 && size_t(index) < children.size()) {
                nc = children[size_t(index)];
            } else if (children.size() == 1) {
                nc = children[0];
            }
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
    Vec3 from_;
    Vec3 inverse_{0.0f};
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

    // Long rays go out in lengthening pieces: Bullet walks every box along a piece, and most rays
    // meet something early. A piece starts a hair before the last one ended.
    NativeCollider* closest = nullptr;
    btVector3 normal(0, 0, 0);
    float distance = 0.0f;
    float start = 0.0f;
    float piece = kFirstPiece;
    while (start < reach) {
        const float stop = std::min(reach, start + piece);
        const Vec3 from = origin + unit * start;
        ClosestCollider callback(origin, from, origin + unit * stop, layerMask);
        state_->world.rayTest(toBt(from), toBt(origin + unit * stop), callback);
        if (callback.hit != nullptr) {
            closest = callback.hit;
            normal = callback.normal;
            distance = start + float(callback.m_closestHitFraction) * (stop - start);
            break;
        }
        if (stop >= reach) break;
        start = stop - kPieceOverlap;
        piece *= 2.0f;
    }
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
