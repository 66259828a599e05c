#pragma once
// Colliders: box, capsule and sphere shapes on scene objects. A collider takes its layer and tag
// from its object. It belongs to the nearest rigid body on its own object or above it; without
// one it is static. Shape values may change at any time; bad values are clamped and logged.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Rigidbody;
struct NativeCollider;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

enum class ColliderShape { Box, Capsule, Sphere };

class Collider : public Component {
public:
    Collider(const Collider& other);
    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    int layer() const { return object().layer(); }
    const std::string& tag() const { return object().tag(); }
    bool compareTag(std::string_view tag) const { return object().compareTag(tag); }

    // The world-space box around the shape, from the object's current transform.
    Bounds bounds() const;
    // Whether a world point lies inside the shape.
    bool containsPoint(const Vec3& world) const;
    // The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape's centre and scale in the world.
    Vec3 worldCenter() const;
    Vec3 worldScale() const;

    void onCreate() override;
    void onDestroy() override;

    // Bumped whenever a shape value changes, so the physics world rebuilds its shape.
    uint32_t shapeVersion() const { return shapeVersion_; }

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    void shapeChanged() {
        ++shapeVersion_;
        if (hasObject()) noteSceneEdit(layer());  // a ray cast in this frame meets the new shape
    }
    // A readable name for log lines about bad values.
    std::string describe() const;
    // Side lengths must be finite and above zero; returns the value to use.
    float checkedExtent(float value, float previous, const char* what) const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsState;
    friend struct WorldSync;
    ColliderShape shape_;
    bool trigger_ = false;
    Vec3 center_{0.0f};
    uint32_t shapeVersion_ = 0;
    NativeCollider* native_ = nullptr;  // owned by the physics world; never copied
};

// Supplies the template copy for a collider class, and the frame calls it makes (none).
template <typename Derived>
class ColliderOf : public Collider {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
    uint8_t frameCalls() const override { return frameCallsOf<Derived>(); }

protected:
    using Collider::Collider;
};

class BoxCollider : public ColliderOf<BoxCollider> {
public:
    BoxCollider() : ColliderOf(ColliderShape::Box) {}
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f));
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

private:
    Vec3 size_{1.0f};
};

class SphereCollider : public ColliderOf<SphereCollider> {
public:
    SphereCollider() : ColliderOf(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f));
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 x, 1 y, 2 z); its height counts the two caps, and a height
// below twice the radius makes it a sphere.
class CapsuleCollider : public ColliderOf<CapsuleCollider> {
public:
    CapsuleCollider() : ColliderOf(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, int axis = 1, const Vec3& center = Vec3(0.0f));
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int axis() const { return axis_; }
    void setAxis(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace platform
