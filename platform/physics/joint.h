#pragma once
// A joint between the rigid body on its own object and a connected body (the parent part of a
// ragdoll). Its settings are read when both bodies enter the world; the bodies connected by a
// joint do not collide with each other.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Rigidbody;
struct NativeJoint;

enum class JointKind {
    Hinge,  // one axis, limited between lowAngle and highAngle (elbows, knees)
    Cone,   // ball joint: swing within a cone, limited twist about the axis (hips, shoulders, neck)
    Fixed,  // no relative motion
};

class Joint : public ComponentOf<Joint> {
public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    JointKind kind = JointKind::Cone;
    Vec3 anchor{0.0f};                     // the pivot, in this object's local space
    Vec3 axis{1.0f, 0.0f, 0.0f};           // hinge axis, or the cone's twist axis, in local space
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // fixes the swing directions of a cone
    float lowAngle = -45.0f;               // hinge limits, degrees
    float highAngle = 45.0f;
    float swing1 = 30.0f;  // cone half-angles about the secondary axis and the third axis
    float swing2 = 30.0f;
    float twist = 20.0f;  // cone twist half-range, degrees

    // Whether the joint holds its bodies together in the world right now.
    bool isConnected() const { return native_ != nullptr; }
    // Takes the bodies' present poses as the joint's rest pose (angle zero). Done by the ragdoll
    // builder on the bind pose; otherwise done when the joint first connects.
    void captureRestPose();
    bool hasRestPose() const { return captured_; }

    void onCreate() override;
    void onDestroy() override;

private:
    // The joint frame in each object's space (x twist axis, or z hinge axis).
    bool captured_ = false;
    Vec3 ownFramePosition_{0.0f};
    Quat ownFrameRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 otherFramePosition_{0.0f};
    Quat otherFrameRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    friend class PhysicsWorld;
    friend struct PhysicsState;
    friend struct WorldSync;
    NativeJoint* native_ = nullptr;  // owned by the physics world; never copied
};

}  // namespace platform
