#include "platform/physics/ray_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/layers.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

constexpr float kMiss = std::numeric_limits<float>::infinity();
constexpr int kLeafSize = 2;

// Where the segment from + t * d (t in 0..limit, d's inverse given) enters a box; kMiss when
// it does not within the limit.
float entry(const btVector3& lo, const btVector3& hi, const btVector3& from, const btVector3& inverse, float limit) {
    float enter = 0.0f;
    float leave = limit;
    for (int i = 0; i < 3; ++i) {
        float t0 = (lo[i] - from[i]) * inverse[i];
        float t1 = (hi[i] - from[i]) * inverse[i];
        if (std::isnan(t0) || std::isnan(t1)) continue;  // parallel and on a slab's face
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return kMiss;
    }
    return enter;
}

// The exact tests work in the shape's own frame on the segment o + t * d, t in 0..1. A segment
// that starts inside meets the shape at 0 (the caller drops shapes that hold the origin).
struct LocalHit {
    float t = kMiss;
    btVector3 normal{0, 0, 0};
};

btVector3 backwards(const btVector3& d) {
    const btScalar l = d.length();
    return l > 0 ? -d / l : btVector3(0, 1, 0);
}

LocalHit raySphere(const btVector3& o, const btVector3& d, float radius) {
    LocalHit hit;
    const btScalar c = o.dot(o) - radius * radius;
    if (c <= 0) {
        hit.t = 0.0f;
        hit.normal = backwards(d);
        return hit;
    }
    const btScalar a = d.dot(d);
    const btScalar b = o.dot(d);
    if (b >= 0 || a <= 0) return hit;  // heading away
    const btScalar disc = b * b - a * c;
    if (disc < 0) return hit;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return hit;
    hit.t = float(t);
    hit.normal = (o + d * t) / radius;
    return hit;
}

LocalHit rayBox(const btVector3& o, const btVector3& d, const btVector3& half) {
    LocalHit hit;
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return hit;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return hit;
    }
    hit.t = enter;
    if (axis < 0) {
        hit.normal = backwards(d);  // starts inside
    } else {
        hit.normal[axis] = d[axis] > 0 ? -1 : 1;
    }
    return hit;
}

LocalHit rayCapsule(const btVector3& o, const btVector3& d, int axis, float radius, float halfHeight) {
    LocalHit best;
    // Inside: nearer to the core segment than the radius.
    btVector3 core(0, 0, 0);
    core[axis] = std::clamp(float(o[axis]), -halfHeight, halfHeight);
    if ((o - core).length2() <= radius * radius) {
        best.t = 0.0f;
        best.normal = backwards(d);
        return best;
    }
    // The side: an endless cylinder, kept where it lies between the caps.
    btVector3 os = o, ds = d;
    os[axis] = 0;
    ds[axis] = 0;
    const btScalar a = ds.dot(ds);
    if (a > 1e-12f) {
        const btScalar b = os.dot(ds);
        const btScalar c = os.dot(os) - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar along = o[axis] + d[axis] * t;
            if (t >= 0 && t <= 1 && std::fabs(along) <= halfHeight) {
                best.t = float(t);
                best.normal = (os + ds * t) / radius;
            }
        }
    }
    // The caps.
    for (const float end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        const LocalHit cap = raySphere(o - centre, d, radius);
        if (cap.t < best.t) best = cap;
    }
    return best;
}

// Anything else goes through Bullet's own test.
struct ClosestShape : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The segment from..to against one shape: the fraction along it and the world normal.
LocalHit testLeaf(const RayLeaf& leaf, const btVector3& from, const btVector3& to) {
    const btMatrix3x3& basis = leaf.transform.getBasis();
    const btVector3 o = (from - leaf.transform.getOrigin()) * basis;  // into the shape's frame
    const btVector3 d = (to - from) * basis;
    LocalHit hit;
    switch (leaf.shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        hit = raySphere(o, d, float(static_cast<const btSphereShape*>(leaf.shape)->getRadius()));
        break;
    case BOX_SHAPE_PROXYTYPE:
        hit = rayBox(o, d, static_cast<const btBoxShape*>(leaf.shape)->getHalfExtentsWithMargin());
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(leaf.shape);
        hit = rayCapsule(o, d, capsule->getUpAxis(), float(capsule->getRadius()), float(capsule->getHalfHeight()));
        break;
    }
    default: {
        ClosestShape callback;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(leaf.object), leaf.shape, leaf.transform,
                                        callback);
        if (callback.hasHit()) {
            hit.t = float(callback.m_closestHitFraction);
            hit.normal = callback.normal;
        }
        return hit;
    }
    }
    if (hit.t != kMiss) hit.normal = basis * hit.normal;
    return hit;
}

}  // namespace

void RayIndex::addLeaf(const btCollisionShape* shape, const btTransform& transform, const btCollisionObject* object,
                       NativeCollider* collider) {
    if (shape == nullptr || collider == nullptr) return;
    const uint32_t layers = layerBit(collider->layer);
    if (layers == 0) return;
    RayLeaf leaf;
    shape->getAabb(transform, leaf.lo, leaf.hi);
    leaf.transform = transform;
    leaf.shape = shape;
    leaf.object = object;
    leaf.collider = collider;
    leaf.layers = layers;
    leaves_.push_back(leaf);
}

void RayIndex::rebuild(const btCollisionObjectArray& objects) {
    leaves_.clear();
    nodes_.clear();
    stale_ = false;
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (object->getBroadphaseHandle() == nullptr) continue;
        const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
        if (info == nullptr) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& transform = object->getWorldTransform();
        if (info->collider != nullptr) {
            addLeaf(shape, transform, object, info->collider);
        } else if (info->body != nullptr) {
            const auto& children = info->body->children;
            if (shape->isCompound()) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                const int n = std::min(compound->getNumChildShapes(), int(children.size()));
                for (int c = 0; c < n; ++c) {
                    addLeaf(compound->getChildShape(c), transform * compound->getChildTransform(c), object,
                            children[size_t(c)]);
                }
            } else if (children.size() == 1) {
                addLeaf(shape, transform, object, children[0]);
            }
        }
    }
    if (!leaves_.empty()) {
        nodes_.reserve(leaves_.size());
        buildNode(0, int(leaves_.size()));
    }
}

// Halves the leaves along the longest spread of their centres until a few are left.
int RayIndex::buildNode(int first, int count) {
    const int index = int(nodes_.size());
    nodes_.emplace_back();
    btVector3 lo = leaves_[size_t(first)].lo, hi = leaves_[size_t(first)].hi;
    btVector3 cmin = (lo + hi) * 0.5f, cmax = cmin;
    uint32_t layers = 0;
    for (int i = first; i < first + count; ++i) {
        const RayLeaf& leaf = leaves_[size_t(i)];
        lo.setMin(leaf.lo);
        hi.setMax(leaf.hi);
        const btVector3 c = (leaf.lo + leaf.hi) * 0.5f;
        cmin.setMin(c);
        cmax.setMax(c);
        layers |= leaf.layers;
    }
    {
        RayNode& node = nodes_[size_t(index)];
        node.lo = lo;
        node.hi = hi;
        node.layers = layers;
    }
    if (count <= kLeafSize) {
        nodes_[size_t(index)].first = first;
        nodes_[size_t(index)].count = count;
        return index;
    }
    const int axis = (cmax - cmin).maxAxis();
    const int half = count / 2;
    auto begin = leaves_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [axis](const RayLeaf& a, const RayLeaf& b) {
        return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
    });
    const int left = buildNode(first, half);
    const int right = buildNode(first + half, count - half);
    nodes_[size_t(index)].left = left;
    nodes_[size_t(index)].right = right;
    return index;
}

RayIndexHit RayIndex::closest(const Vec3& fromV, const Vec3& toV, uint32_t layers, const Vec3& origin) const {
    RayIndexHit best;
    if (nodes_.empty() || (nodes_[0].layers & layers) == 0) return best;
    const btVector3 from = toBt(fromV), to = toBt(toV);
    const btVector3 d = to - from;
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = d[i] != 0 ? 1.0f / d[i] : std::numeric_limits<float>::infinity();

    struct Entry {
        int node;
        float enter;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    const float t0 = entry(nodes_[0].lo, nodes_[0].hi, from, inverse, 1.0f);
    if (t0 <= 1.0f) stack.push_back({0, t0});
    while (!stack.empty()) {
        const Entry top = stack.back();
        stack.pop_back();
        if (top.enter > best.fraction) continue;
        const RayNode& node = nodes_[size_t(top.node)];
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                const RayLeaf& leaf = leaves_[size_t(i)];
                if ((leaf.layers & layers) == 0) continue;
                if (entry(leaf.lo, leaf.hi, from, inverse, best.fraction) > best.fraction) continue;
                const LocalHit hit = testLeaf(leaf, from, to);
                if (!(hit.t < best.fraction)) continue;
                if (leaf.collider->component->containsPoint(origin)) continue;
                best.fraction = hit.t;
                best.normal = hit.normal;
                best.collider = leaf.collider;
            }
            continue;
        }
        const float limit = best.fraction;
        int a = node.left, b = node.right;
        float ta = (nodes_[size_t(a)].layers & layers) != 0
                       ? entry(nodes_[size_t(a)].lo, nodes_[size_t(a)].hi, from, inverse, limit)
                       : kMiss;
        float tb = (nodes_[size_t(b)].layers & layers) != 0
                       ? entry(nodes_[size_t(b)].lo, nodes_[size_t(b)].hi, from, inverse, limit)
                       : kMiss;
        // The nearer child goes on top, so it is opened first.
        if (ta < tb) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (ta <= limit) stack.push_back({a, ta});
        if (tb <= limit) stack.push_back({b, tb});
    }
    return best;
}

}  // namespace platform
