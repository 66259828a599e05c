/*
 * Turns a joint's anchor and axes into one world frame and stores it relative to both objects, so
 * the two stored frames coincide at the rest pose. Creation and destruction only add the joint to
 * the physics world and remove it, if that service exists.
 */
#include "platform/physics/joint.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// native_ stays null, so a copy starts out unconnected but keeps a rest pose already captured.
Joint::Joint(const Joint& other)
    : ComponentOf(other),
      connectedBody(other.connectedBody),
      kind(other.kind),
      anchor(other.anchor),
      axis(other.axis),
      secondaryAxis(other.secondaryAxis),
      lowAngle(other.lowAngle),
      highAngle(other.highAngle),
      swing1(other.swing1),
      swing2(other.swing2),
      twist(other.twist),
      captured_(other.captured_),
      ownFramePosition_(other.ownFramePosition_),
      ownFrameRotation_(other.ownFrameRotation_),
      otherFramePosition_(other.otherFramePosition_),
      otherFrameRotation_(other.otherFrameRotation_) {}

void Joint::captureRestPose() {
    Rigidbody* other = connectedBody.get();
    if (!hasObject() || other == nullptr) return;
    const Object& own = object();
    const Vec3 pivot = own.transformPoint(anchor);
    Vec3 twistAxis = normalizedOrZero(own.transformDirection(axis));
    if (glm::dot(twistAxis, twistAxis) < 0.5f) twistAxis = own.right();
    Vec3 second = normalizedOrZero(projectOnPlane(own.transformDirection(secondaryAxis), twistAxis));
    if (glm::dot(second, second) < 0.5f) {
        // The secondary axis ran along the twist axis and left nothing after projection. With both
        // at (0, 1, 0) on an unrotated object, |y| is 1, so kVecRight is crossed; kVecUp would
        // give zero again.
        second = normalizedOrZero(glm::cross(twistAxis, std::fabs(twistAxis.y) < 0.9f ? kVecUp : kVecRight));
    }
    // Both column orders below are right-handed, which quat_cast needs to yield a rotation.
    glm::mat3 basis;
    if (kind == JointKind::Hinge) {
        basis = glm::mat3(second, glm::cross(twistAxis, second), twistAxis);  // z: the hinge axis
    } else {
        basis = glm::mat3(twistAxis, second, glm::cross(twistAxis, second));  // x: the twist axis
    }
    const Quat frame = glm::normalize(glm::quat_cast(basis));
    const Quat ownInverse = glm::inverse(own.rotation());
    // Only position and rotation are undone, so the offset keeps its world length whatever the
    // object's scale.
    ownFramePosition_ = ownInverse * (pivot - own.position());
    ownFrameRotation_ = ownInverse * frame;
    const Object& connected = other->object();
    const Quat otherInverse = glm::inverse(connected.rotation());
    otherFramePosition_ = otherInverse * (pivot - connected.position());
    otherFrameRotation_ = otherInverse * frame;
    captured_ = true;
}

Joint::~Joint() = default;

void Joint::onCreate() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addJoint(*this);
}

void Joint::onDestroy() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->removeJoint(*this);
}

}  // namespace platform
