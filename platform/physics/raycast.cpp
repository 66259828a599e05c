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

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where a ray (from + t * d, with d's inverse given) enters a box, as t in 0..limit; above limit
// when it misses the box within the limit.
float entry(const btVector3& lo, const btVector3& hi, const Vec3& from, const Vec3& inverse, float limit) {
    float enter = 0.0f;
    float leave = limit;
    for (int i = 0; i < 3; ++i) {
        float t0 = (float(lo[i]) - from[i]) * inverse[i];
        float t1 = (float(hi[i]) - from[i]) * inverse[i];
        if (std::isnan(t0) || std::isnan(t1)) continue;  // parallel and on a slab's face
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::numeric_limits<float>::infinity();
    }
    return enter;
}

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
    uint32_t mask_;
    NativeCollider* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

// Walks the broadphase trees nearest box first and skips every box that starts beyond the best
// hit so far, so a long ray through a crowded level tests only the few shapes near its hit.
void closestAlongRay(btDbvtBroadphase& broadphase, const Vec3& from, const Vec3& to, ClosestCollider& callback) {
    const Vec3 d = to - from;
    Vec3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = d[i] != 0.0f ? 1.0f / d[i] : std::numeric_limits<float>::infinity();
    const btTransform fromTransform(btQuaternion::getIdentity(), toBt(from));
    const btTransform toTransform(btQuaternion::getIdentity(), toBt(to));

    struct Entry {
        const btDbvtNode* node;
        float enter;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr) continue;
        const float t = entry(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), from, inverse, 1.0f);
        if (t <= 1.0f) stack.push_back({tree.m_root, t});
    }
    while (!stack.empty()) {
        const Entry top = stack.back();
        stack.pop_back();
        if (top.enter > float(callback.m_closestHitFraction)) continue;
        const btDbvtNode* node = top.node;
        if (node->isleaf()) {
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            if (!callback.needsCollision(proxy)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
            continue;
        }
        const float limit = float(callback.m_closestHitFraction);
        const btDbvtNode* a = node->childs[0];
        const btDbvtNode* b = node->childs[1];
        float ta = entry(a->volume.Mins(), a->volume.Maxs(), from, inverse, limit);
        float tb = entry(b->volume.Mins(), b->volume.Maxs(), from, inverse, limit);
        // The nearer child goes on top, so it is opened first.
        if (ta < tb) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (ta <= limit) stack.push_back({a, ta});
        if (tb <= limit) stack.push_back({b, tb});
    }
}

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
    closestAlongRay(state_->broadphase, origin, end, callback);
    NativeCollider* closest = callback.hit;
    const btVector3 normal = callback.normal;
    const float distance = float(callback.m_closestHitFraction) * reach;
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
