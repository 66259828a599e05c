#pragma once
// What the physics service hands to game code: contacts, collisions, ray hits and debug lines.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // from the other collider towards this one
    float separation = 0.0f;        // negative while the shapes overlap
};

// Handed to onCollisionEnter of the components on both sides; valid during the call only.
struct Collision {
    Collider* other = nullptr;            // the collider that was met
    Rigidbody* otherRigidbody = nullptr;  // its rigid body, if it has one
    Collider* self = nullptr;             // the receiving side's own collider
    std::vector<ContactPoint> contacts;
    Vec3 normal{0.0f, 1.0f, 0.0f};  // the first contact's normal, from the other towards this
    Vec3 relativeVelocity{0.0f};    // the other's velocity minus this one's, before the step

    Collider& collider() const { return *other; }
    Object& object() const;  // the other collider's object
};

// The closest hit of a ray cast. The references read as absent once their targets are gone,
// so a hit may be kept across frames.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Object> object;        // the collider's object (its transform)
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
};

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec4 colour{1.0f};
};

}  // namespace platform
