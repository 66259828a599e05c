#pragma once
// The Bullet side of colliders, bodies and joints. Only the physics service includes this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class Rigidbody;
class Joint;
class Object;
struct NativeBody;
struct NativeCollider;

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// Set as the user pointer of every Bullet collision object: what it stands for.
struct ProxyInfo {
    NativeBody* body = nullptr;          // a body's own Bullet body, or the body a trigger follows
    NativeCollider* collider = nullptr;  // set when the object is one collider of its own
    bool trigger = false;
};

struct NativeCollider {
    Collider* component = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    uint32_t shapeVersion = ~0u;
    Vec3 scale{-1.0f};
    int layer = -1;
    bool trigger = false;

    // Ownership: with a body and a child index it is part of the body's compound shape;
    // otherwise it is a collision object of its own (static, or a trigger that follows a body).
    NativeBody* body = nullptr;
    const Object* ownerObject = nullptr;
    uint64_t ownerGeneration = 0;
    int childIndex = -1;
    Vec3 localPosition{0.0f};  // pose relative to the body's object, while in a compound
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    Vec3 lastPosition{0.0f};
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    ProxyInfo proxy;
};

struct NativeBody {
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    btDefaultMotionState motion;
    std::vector<NativeCollider*> children;  // in the order of the compound's children
    bool compoundDirty = true;
    bool aabbDirty = false;
    bool direct = false;  // the body's one collider is its shape; no compound
    bool inWorld = false;
    // Kept beside Bullet's world rather than in it: a kinematic body with no solid collider (a
    // living character's bone whose collider is off) meets nothing, and unless a joint hangs a simulated
    // body on it, it holds nothing either. In the world it would only lengthen every search of
    // the broadphase. Its motion is still taken every step, as Bullet takes a kinematic body's.
    bool parked = false;
    uint64_t anchoredSync = 0;  // the last sync that found a simulated body jointed to it
    // A parked body's motion is worked out only when asked for: each step keeps the pose of the
    // step before (Bullet would turn the two into velocities for every kinematic body).
    btTransform parkedFrom = btTransform::getIdentity();
    float parkedStep = 0.0f;
    bool parkedMotionDue = false;
    bool kinematic = false;  // as applied to Bullet
    uint32_t settingsVersion = ~0u;
    Vec3 centreOfMass{0.0f};  // in the object's frame
    int group = 0;
    int mask = 0;
    int depth = 0;

    // Object poses after the last two steps (for interpolation) and the pose last written.
    Vec3 previousPosition{0.0f}, currentPosition{0.0f}, writtenPosition{0.0f};
    Quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, currentRotation{1.0f, 0.0f, 0.0f, 0.0f},
        writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
    // Bullet's transform when the object's pose was last read from it: a body Bullet did not
    // move (asleep) needs no new pose.
    btTransform writtenTransform = btTransform::getIdentity();
    Vec3 velocityBeforeStep{0.0f};
    bool fallen = false;     // moved faster than Rigidbody::kFallenSpeed since it was made simulated
    float stillTime = 0.0f;  // how long a fallen body has been still (see Rigidbody::restDelay)
    ProxyInfo proxy;
};

// Gives a parked body the velocities Bullet would have taken for it at the last step, from the
// pose before that step to the pose of the step (which stays until the next step's sync).
inline void takeParkedMotion(NativeBody& nb) {
    if (!nb.parkedMotionDue || !nb.body) return;
    nb.parkedMotionDue = false;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(nb.parkedFrom, nb.body->getWorldTransform(), nb.parkedStep, linear, angular);
    nb.body->setLinearVelocity(linear);
    nb.body->setAngularVelocity(angular);
    nb.body->setInterpolationLinearVelocity(linear);
    nb.body->setInterpolationAngularVelocity(angular);
}

struct NativeJoint {
    Joint* component = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    // The body on the joint's own object, looked up again only when a body came or went.
    NativeBody* own = nullptr;
    uint64_t ownGeneration = 0;
    NativeBody* bodyA = nullptr;
    NativeBody* bodyB = nullptr;
    // In Bullet's world: only while one of its bodies is simulated. Between two kinematic
    // bodies a constraint does nothing, yet Bullet would still sort and scan it every step.
    bool solving = false;
};

}  // namespace platform
