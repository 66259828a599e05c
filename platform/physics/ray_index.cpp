#include "platform/physics/ray_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/layers.h"
#include "platform/physics/collider.h"

namespace platform {
namespace {

constexpr float kMiss = std::numeric_limits<float>::infinity();
constexpr int kLeafSize = 2;
// Between full builds the tree keeps its shape and only its boxes follow the moving shapes; a
// few steps of walking hardly loosen it, and a full build costs several refits.
constexpr int kRefitsPerBuild = 15;

// A stand-in for the inverse of a zero direction: huge but finite, so a slab the ray runs
// along gives huge bounds (or zero on its face) and never a NaN.
constexpr float kHugeInverse = 1e30f;

// Where the segment from + t * d (t in 0..limit, d's inverse given) enters a box; kMiss when
// it does not within the limit.
inline float entry(const btVector3& lo, const btVector3& hi, const btVector3& from, const btVector3& inverse, float limit) {
    const float ax = (lo.x() - from.x()) * inverse.x(), bx = (hi.x() - from.x()) * inverse.x();
    const float ay = (lo.y() - from.y()) * inverse.y(), by = (hi.y() - from.y()) * inverse.y();
    const float az = (lo.z() - from.z()) * inverse.z(), bz = (hi.z() - from.z()) * inverse.z();
    const float enter = std::max(std::max(0.0f, std::min(ax, bx)), std::max(std::min(ay, by), std::min(az, bz)));
    const float leave = std::min(std::min(limit, std::max(ax, bx)), std::min(std::max(ay, by), std::max(az, bz)));
    return enter <= leave ? enter : kMiss;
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
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
                                            const_cast<btCollisionObject*>(leaf.object), leaf.shape, leaf.transform, callback);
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
                       NativeCollider* collider, size_t& count) {
    if (shape == nullptr || collider == nullptr) return;
    const uint32_t layers = layerBit(collider->layer);
    if (layers == 0) return;
    auto place = [&](RayLeaf& leaf) {
        moved_ = true;
        shape->getAabb(transform, leaf.lo, leaf.hi);
        leaf.transform = transform;
        leaf.shape = shape;
        leaf.object = object;
        leaf.collider = collider;
        leaf.layers = layers;
    };
    if (count < gathered_.size()) {
        RayLeaf& was = gathered_[count];
        ++count;
        // The level's colliders and the bodies at rest stand as they stood: their boxes too.
        // (Compared bit for bit: a pose that differs only in a zero's sign just takes its box again.)
        if (boxesKnown_ && was.shape == shape && was.object == object && was.collider == collider && was.layers == layers &&
            std::memcmp(&was.transform, &transform, sizeof(btTransform)) == 0) {
            return;
        }
        place(was);
        return;
    }
    place(gathered_.emplace_back());
    ++count;
}

void RayIndex::rebuild(const btCollisionObjectArray& objects) {
    stale_ = false;
    moved_ = false;
    size_t count = 0;
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (object->getBroadphaseHandle() == nullptr) continue;
        const auto* info = static_cast<const ProxyInfo*>(object->getUserPointer());
        if (info == nullptr) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& transform = object->getWorldTransform();
        if (info->collider != nullptr) {
            addLeaf(shape, transform, object, info->collider, count);
        } else if (info->body != nullptr) {
            const auto& children = info->body->children;
            if (shape->isCompound()) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                const int n = std::min(compound->getNumChildShapes(), int(children.size()));
                for (int c = 0; c < n; ++c) {
                    addLeaf(compound->getChildShape(c), transform * compound->getChildTransform(c), object, children[size_t(c)],
                            count);
                }
            } else if (children.size() == 1) {
                addLeaf(shape, transform, object, children[0], count);
            }
        }
    }
    if (count != gathered_.size()) moved_ = true;
    gathered_.resize(count);
    boxesKnown_ = true;
    if (refits_ < kRefitsPerBuild && sameShapes()) {
        if (moved_) {
            refit();
        } else {
            ++refits_;  // the tree already holds these boxes; it is rebuilt on the same schedule
        }
        return;
    }
    refits_ = 0;
    nodes_.clear();
    leaves_.clear();
    slots_.assign(gathered_.size(), 0);
    if (gathered_.empty()) return;
    centres_.clear();
    for (size_t i = 0; i < gathered_.size(); ++i) {
        const btVector3 c = (gathered_[i].lo + gathered_[i].hi) * 0.5f;
        centres_.push_back(Centre{{float(c.x()), float(c.y()), float(c.z())}, int(i)});
    }
    // One tree per layer: a ray opens only the trees of its mask's layers.
    std::stable_sort(centres_.begin(), centres_.end(), [this](const Centre& a, const Centre& b) {
        return gathered_[size_t(a.leaf)].layers < gathered_[size_t(b.leaf)].layers;
    });
    nodes_.reserve(gathered_.size() * 2);
    roots_.clear();
    for (size_t first = 0; first < centres_.size();) {
        const uint32_t layer = gathered_[size_t(centres_[first].leaf)].layers;
        size_t end = first;
        while (end < centres_.size() && gathered_[size_t(centres_[end].leaf)].layers == layer) ++end;
        roots_.push_back(buildNode(int(first), int(end - first)));
        first = end;
    }
    for (const Centre& c : centres_) {
        slots_[size_t(c.leaf)] = int(leaves_.size());
        leaves_.push_back(gathered_[size_t(c.leaf)]);
    }
}

bool RayIndex::sameShapes() const {
    if (nodes_.empty() || gathered_.size() != leaves_.size()) return false;
    for (size_t i = 0; i < gathered_.size(); ++i) {
        const RayLeaf& now = gathered_[i];
        const RayLeaf& was = leaves_[size_t(slots_[i])];
        if (now.shape != was.shape || now.object != was.object || now.collider != was.collider || now.layers != was.layers) {
            return false;
        }
    }
    return true;
}

// The same shapes as at the last build: new poses and boxes, the nodes' boxes redrawn from
// the leaves up (children always come after their parent).
void RayIndex::refit() {
    ++refits_;
    for (size_t i = 0; i < gathered_.size(); ++i) leaves_[size_t(slots_[i])] = gathered_[i];
    for (size_t n = nodes_.size(); n-- > 0;) {
        RayNode& node = nodes_[n];
        if (node.count > 0) {
            node.lo = leaves_[size_t(node.first)].lo;
            node.hi = leaves_[size_t(node.first)].hi;
            for (int i = node.first + 1; i < node.first + node.count; ++i) {
                node.lo.setMin(leaves_[size_t(i)].lo);
                node.hi.setMax(leaves_[size_t(i)].hi);
            }
        } else {
            const RayNode& a = nodes_[size_t(node.left)];
            const RayNode& b = nodes_[size_t(node.right)];
            node.lo = a.lo;
            node.hi = a.hi;
            node.lo.setMin(b.lo);
            node.hi.setMax(b.hi);
        }
    }
}

// Halves the leaves along the longest spread of their centres until a few are left.
int RayIndex::buildNode(int first, int count) {
    const int index = int(nodes_.size());
    nodes_.emplace_back();
    const RayLeaf& start = gathered_[size_t(centres_[size_t(first)].leaf)];
    btVector3 lo = start.lo, hi = start.hi;
    float cmin[3] = {kMiss, kMiss, kMiss}, cmax[3] = {-kMiss, -kMiss, -kMiss};
    uint32_t layers = 0;
    for (int i = first; i < first + count; ++i) {
        const Centre& c = centres_[size_t(i)];
        const RayLeaf& leaf = gathered_[size_t(c.leaf)];
        lo.setMin(leaf.lo);
        hi.setMax(leaf.hi);
        for (int k = 0; k < 3; ++k) {
            cmin[k] = std::min(cmin[k], c.at[k]);
            cmax[k] = std::max(cmax[k], c.at[k]);
        }
        layers |= leaf.layers;
    }
    {
        RayNode& node = nodes_[size_t(index)];
        node.lo = lo;
        node.hi = hi;
        node.layers = layers;
    }
    if (count <= kLeafSize) {
        nodes_[size_t(index)].first = first;  // the leaves take the centres' order after the build
        nodes_[size_t(index)].count = count;
        return index;
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (cmax[k] - cmin[k] > cmax[axis] - cmin[axis]) axis = k;
    }
    const int half = count / 2;
    auto begin = centres_.begin() + first;
    std::nth_element(begin, begin + half, begin + count,
                     [axis](const Centre& a, const Centre& b) { return a.at[axis] < b.at[axis]; });
    const int left = buildNode(first, half);
    const int right = buildNode(first + half, count - half);
    nodes_[size_t(index)].left = left;
    nodes_[size_t(index)].right = right;
    return index;
}

RayIndexHit RayIndex::closest(const Vec3& fromV, const Vec3& toV, uint32_t layers, const Vec3& origin) const {
    RayIndexHit best;
    if (nodes_.empty()) return best;
    const btVector3 from = toBt(fromV), to = toBt(toV);
    const btVector3 d = to - from;
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        inverse[i] = std::fabs(d[i]) > 1.0f / kHugeInverse ? 1.0f / d[i] : std::copysign(kHugeInverse, float(d[i]));
    }

    struct Entry {
        int node;
        float enter;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    for (const int root : roots_) {
        const RayNode& node = nodes_[size_t(root)];
        if ((node.layers & layers) == 0) continue;
        const float t = entry(node.lo, node.hi, from, inverse, 1.0f);
        if (t <= 1.0f) stack.push_back({root, t});
    }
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
