/*
 * Holds the settings of box, sphere and capsule colliders and answers questions about their shape
 * in world space. The setters check their input and call shapeChanged only when the stored value
 * really differs. bounds and containsPoint both build on localHalfExtents, which applies the
 * object's scale, and bring in rotation and centre themselves, so they need a collider that has an
 * object. onCreate and onDestroy enter the collider in the PhysicsWorld and take it out again.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// The smallest side a shape may have; smaller or broken values are raised to it.
constexpr float kMinimumExtent = 0.001f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 absolute(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

float largest(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace

Collider::Collider(const Collider& other)
    : Component(other), shape_(other.shape_), trigger_(other.trigger_), center_(other.center_) {}

Collider::~Collider() = default;

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vec3& center) {
    // One broken component turns down the whole centre, whereas setSize judges each side by
    // itself.
    if (!finite(center)) {
        log("physics: ", describe(), " was given a centre that is not a number; keeping the old one");
        return;
    }
    if (center == center_) return;
    center_ = center;
    shapeChanged();  // a part's place inside its body's compound moves with it
}

std::string Collider::describe() const {
    const char* kind = shape_ == ColliderShape::Box ? "box" : shape_ == ColliderShape::Sphere ? "sphere" : "capsule";
    std::string text = std::string(kind) + " collider";
    // The constructors run the setters, which may log through here before the collider has an
    // object.
    if (hasObject()) text += " on \"" + object().name() + "\"";
    return text;
}

// A value that is not finite leaves the previous one in place, and one that is too small is
// raised: over a side of 2, NaN gives 2 and -3 gives 0.001.
float Collider::checkedExtent(float value, float previous, const char* what) const {
    if (!std::isfinite(value)) {
        log("physics: ", describe(), " was given a ", what, " that is not a number; keeping ", previous);
        return previous;
    }
    if (value < kMinimumExtent) {
        log("physics: ", describe(), " was given the ", what, " ", value, "; it must be above zero, using ", kMinimumExtent);
        return kMinimumExtent;
    }
    return value;
}

Vec3 Collider::worldCenter() const { return object().transformPoint(center_); }

// Mirroring drops out and a flattened axis keeps a little thickness: a scale of (-2, 0, 1) becomes
// (2, 0.001, 1).
Vec3 Collider::worldScale() const {
    Vec3 s = absolute(object().lossyScale());
    return glm::max(s, Vec3(kMinimumExtent));
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!hasObject()) return nullptr;
    return object().getComponentInParent<Rigidbody>();
}

// Half extents of the shape's box in its own frame, scale included.
static Vec3 localHalfExtents(const Collider& c) {
    const Vec3 scale = c.worldScale();
    switch (c.shape()) {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).size() * scale * 0.5f;
        // Under uneven scale a sphere stays a sphere by following the largest axis: radius 0.5
        // with scale (1, 3, 2) gives 1.5.
        case ColliderShape::Sphere: return Vec3(static_cast<const SphereCollider&>(c).radius() * largest(scale));
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            const int axis = capsule.axis();
            // The radius follows the larger scale across the axis, the height the scale along it,
            // and the height includes both round ends. Radius 0.5, height 2, axis 1 and scale (2,
            // 3, 1) give half extents of (1, 3, 1).
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) across = std::max(across, scale[i]);
            }
            const float radius = capsule.radius() * across;
            Vec3 half(radius);
            // A height below the diameter is raised to it, which leaves a sphere. This keeps
            // half[axis] - radius from going negative, as the clamp in containsPoint requires.
            half[axis] = std::max(radius, capsule.height() * scale[axis] * 0.5f);
            return half;
        }
    }
    return Vec3(0.0f);
}

Bounds Collider::bounds() const {
    const Vec3 centre = worldCenter();
    const Vec3 half = localHalfExtents(*this);
    if (shape_ == ColliderShape::Sphere) return Bounds{centre - half, centre + half};
    // The box of a rotated box: each world axis gathers the projections of the three sides.
    const glm::mat3 rot = glm::mat3_cast(object().rotation());
    Vec3 extent(0.0f);
    if (shape_ == ColliderShape::Capsule) {
        // A capsule's box is its segment's box grown by the radius.
        const auto& capsule = static_cast<const CapsuleCollider&>(*this);
        const int axis = capsule.axis();
        // Both components off the axis hold the radius; the modulo wraps axis 2 round to index 0.
        const float radius = half[(axis + 1) % 3];
        const Vec3 segment = rot[axis] * (half[axis] - radius);
        extent = absolute(segment) + Vec3(radius);
    } else {
        // rot[i] is the shape's axis i in world space. A cube with half sides of 1, turned 45
        // degrees about z, reaches 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i) extent += absolute(rot[i] * half[i]);
    }
    return Bounds{centre - extent, centre + extent};
}

bool Collider::containsPoint(const Vec3& world) const {
    // Only the centre and the rotation are undone here. The scale is already in the half extents,
    // and dividing by it too would count it twice.
    const Vec3 local = glm::inverse(object().rotation()) * (world - worldCenter());
    const Vec3 half = localHalfExtents(*this);
    switch (shape_) {
        case ColliderShape::Box:
            return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
        case ColliderShape::Sphere: return glm::dot(local, local) <= half.x * half.x;
        case ColliderShape::Capsule: {
            const int axis = static_cast<const CapsuleCollider&>(*this).axis();
            const float radius = half[(axis + 1) % 3];
            Vec3 nearest(0.0f);
            // The nearest point on the capsule's inner segment. With half extents (1, 3, 1) and
            // axis 1 the segment runs from -2 to 2, so a point on the axis at 2.5 is measured from
            // 2, lies 0.5 away and is inside the radius of 1.
            nearest[axis] = std::clamp(local[axis], -(half[axis] - radius), half[axis] - radius);
            const Vec3 d = local - nearest;
            return glm::dot(d, d) <= radius * radius;
        }
    }
    return false;
}

void Collider::onCreate() {
    // Without a PhysicsWorld service the collider is simply not registered.
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->removeCollider(*this);
}

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : ColliderOf(ColliderShape::Box) {
    setSize(size);
    setCenter(center);
}

void BoxCollider::setSize(const Vec3& size) {
    // The sides are gathered first, so a change to all three calls shapeChanged once.
    Vec3 checked;
    checked.x = checkedExtent(size.x, size_.x, "size x");
    checked.y = checkedExtent(size.y, size_.y, "size y");
    checked.z = checkedExtent(size.z, size_.z, "size z");
    if (checked == size_) return;
    size_ = checked;
    shapeChanged();
}

SphereCollider::SphereCollider(float radius, const Vec3& center) : ColliderOf(ColliderShape::Sphere) {
    setRadius(radius);
    setCenter(center);
}

void SphereCollider::setRadius(float radius) {
    const float checked = checkedExtent(radius, radius_, "radius");
    if (checked == radius_) return;
    radius_ = checked;
    shapeChanged();
}

CapsuleCollider::CapsuleCollider(float radius, float height, int axis, const Vec3& center) : ColliderOf(ColliderShape::Capsule) {
    setRadius(radius);
    setHeight(height);
    setAxis(axis);
    setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
    const float checked = checkedExtent(radius, radius_, "radius");
    if (checked == radius_) return;
    radius_ = checked;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    const float checked = checkedExtent(height, height_, "height");
    if (checked == height_) return;
    height_ = checked;
    shapeChanged();
}

void CapsuleCollider::setAxis(int axis) {
    // The axis is used as a vector index in localHalfExtents, bounds and containsPoint, so a value
    // outside 0 to 2 must never be stored.
    if (axis < 0 || axis > 2) {
        log("physics: ", describe(), " was given the axis ", axis, "; it must be 0 (x), 1 (y) or 2 (z), using 1");
        axis = 1;
    }
    if (axis == axis_) return;
    axis_ = axis;
    shapeChanged();
}

// Needs other to be set and its collider to have an object.
Object& Collision::object() const { return other->object(); }

}  // namespace platform
