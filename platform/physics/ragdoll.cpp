#include "platform/physics/ragdoll.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Shares of the whole mass, in part order; they add up to one.
constexpr std::array<float, kHumanoidPartCount> kMassShare = {0.16f,  0.22f, 0.08f, 0.035f, 0.025f, 0.035f,
                                                              0.025f, 0.12f, 0.09f, 0.12f,  0.09f};

// Damping that lets a fallen body settle instead of rocking.
constexpr float kLinearDamping = 0.05f;
constexpr float kAngularDamping = 0.85f;
// Joint limits keep limbs trembling a little; a body that only trembles is at rest.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 1.5f;
// A fallen body lies still for half a second before it sleeps (the world's default is a second):
// the fall and the settling take about two seconds, and a dead body should be at rest soon after.
constexpr float kRestDelay = 0.5f;

int dominantAxis(const Vec3& v) {
    const Vec3 a(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
    if (a.x >= a.y && a.x >= a.z) return 0;
    return a.y >= a.z ? 1 : 2;
}

// A capsule from a bone towards the next one along the limb.
void addLimbCapsule(Object& bone, const Vec3& worldEnd, float radiusShare) {
    const Vec3 localEnd = bone.inverseTransformPoint(worldEnd);
    const int axis = dominantAxis(localEnd);
    const float length = std::fabs(localEnd[axis]);
    Vec3 centre(0.0f);
    centre[axis] = localEnd[axis] * 0.5f;
    const float radius = std::max(length * radiusShare, 0.01f);
    bone.addComponent<CapsuleCollider>(radius, std::max(length, 2.0f * radius), axis, centre);
}

// A box whose sides along the character's right, up and forward are given in world units.
void addTorsoBox(Object& bone, const Object& root, const Vec3& worldCentre, const Vec3& worldSize) {
    const Vec3 scale = glm::max(glm::abs(bone.lossyScale()), Vec3(1e-4f));
    Vec3 size(0.0f);
    for (int i = 0; i < 3; ++i) {
        Vec3 axis(0.0f);
        axis[i] = 1.0f;
        const Vec3 dir = bone.transformDirection(axis);
        size[i] = (std::fabs(glm::dot(dir, root.right())) * worldSize.x + std::fabs(glm::dot(dir, root.up())) * worldSize.y +
                   std::fabs(glm::dot(dir, root.forward())) * worldSize.z) /
                  scale[i];
    }
    bone.addComponent<BoxCollider>(size, bone.inverseTransformPoint(worldCentre));
}

Joint& addJoint(Object& bone, Rigidbody& parent, JointKind kind, const Vec3& worldAxis, const Vec3& worldSecondary) {
    Joint& joint = bone.addComponent<Joint>();
    joint.connectedBody = Ref<Rigidbody>(parent);
    joint.kind = kind;
    joint.anchor = Vec3(0.0f);
    joint.axis = bone.inverseTransformDirection(worldAxis);
    joint.secondaryAxis = bone.inverseTransformDirection(worldSecondary);
    return joint;
}

}  // namespace

void Ragdoll::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    for (const Ref<Rigidbody>& p : parts) {
        if (Rigidbody* body = p.get()) body->setKinematic(kinematic);
    }
}

void Ragdoll::setMass(float massPerPart) {
    for (const Ref<Rigidbody>& p : parts) {
        if (Rigidbody* body = p.get()) body->setMass(massPerPart);
    }
}

void Ragdoll::setPartMass(size_t index, float mass) {
    if (Rigidbody* body = part(index)) body->setMass(mass);
}

float Ragdoll::totalMass() const {
    float total = 0.0f;
    for (const Ref<Rigidbody>& p : parts) {
        if (Rigidbody* body = p.get()) total += body->mass();
    }
    return total;
}

Rigidbody* Ragdoll::part(size_t index) const { return index < parts.size() ? parts[index].get() : nullptr; }

void Ragdoll::onCreate() { setKinematic(kinematic_); }

Ragdoll* RagdollBuilder::buildHumanoid(Object& root, const HumanoidBones& b, const RagdollOptions& options) {
    const std::array<Object*, kHumanoidPartCount> bones = {b.hips,         b.chest,         b.head,          b.leftUpperArm,
                                                           b.leftLowerArm, b.rightUpperArm, b.rightLowerArm, b.leftUpperLeg,
                                                           b.leftLowerLeg, b.rightUpperLeg, b.rightLowerLeg};
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] == nullptr) {
            log("physics: the ragdoll of \"", root.name(), "\" lacks bone ", i, " (hips, chest, head, arms, legs); not built");
            return nullptr;
        }
    }
    auto at = [](const Object* o) { return o->position(); };
    const Vec3 up = root.up();
    const Vec3 forward = root.forward();
    const float hipWidth = glm::length(at(b.leftUpperLeg) - at(b.rightUpperLeg));
    const float shoulderWidth = glm::length(at(b.leftUpperArm) - at(b.rightUpperArm));
    const float hipsToChest = glm::length(at(b.chest) - at(b.hips));
    const float chestToHead = glm::length(at(b.head) - at(b.chest));
    if (hipWidth < 1e-3f || shoulderWidth < 1e-3f || hipsToChest < 1e-3f || chestToHead < 1e-3f) {
        log("physics: the ragdoll of \"", root.name(), "\" has bones on top of each other; not built");
        return nullptr;
    }

    // Limb ends: the next bone, or a segment as long as the one above.
    auto end = [&](Object* lower, Object* tip, Object* upper) {
        if (tip != nullptr) return at(tip);
        return at(lower) + (at(lower) - at(upper));
    };

    addTorsoBox(*b.hips, root, (at(b.hips) + at(b.chest)) * 0.5f, Vec3(hipWidth * 1.6f, hipsToChest, hipWidth * 0.9f));
    addTorsoBox(*b.chest, root, (at(b.chest) + at(b.head)) * 0.5f, Vec3(shoulderWidth * 0.9f, chestToHead, hipWidth * 0.9f));
    const float headRadius = chestToHead * 0.3f;
    b.head->addComponent<SphereCollider>(headRadius, b.head->inverseTransformPoint(at(b.head) + up * headRadius));
    addLimbCapsule(*b.leftUpperArm, at(b.leftLowerArm), 0.2f);
    addLimbCapsule(*b.leftLowerArm, end(b.leftLowerArm, b.leftHand, b.leftUpperArm), 0.17f);
    addLimbCapsule(*b.rightUpperArm, at(b.rightLowerArm), 0.2f);
    addLimbCapsule(*b.rightLowerArm, end(b.rightLowerArm, b.rightHand, b.rightUpperArm), 0.17f);
    addLimbCapsule(*b.leftUpperLeg, at(b.leftLowerLeg), 0.2f);
    addLimbCapsule(*b.leftLowerLeg, end(b.leftLowerLeg, b.leftFoot, b.leftUpperLeg), 0.16f);
    addLimbCapsule(*b.rightUpperLeg, at(b.rightLowerLeg), 0.2f);
    addLimbCapsule(*b.rightLowerLeg, end(b.rightLowerLeg, b.rightFoot, b.rightUpperLeg), 0.16f);

    std::array<Rigidbody*, kHumanoidPartCount> bodies{};
    for (size_t i = 0; i < bones.size(); ++i) {
        Rigidbody& body = bones[i]->addComponent<Rigidbody>();
        body.setMass(std::max(options.totalMass, Rigidbody::kMinimumMass * kHumanoidPartCount) * kMassShare[i]);
        body.setDamping(kLinearDamping, kAngularDamping);
        body.setSleepThresholds(kSleepLinear, kSleepAngular);
        body.setRestDelay(kRestDelay);
        body.setInterpolate(options.interpolate);
        body.setKinematic(options.kinematic);
        bodies[i] = &body;
    }
    auto part = [&](RagdollPart p) { return bodies[size_t(p)]; };

    // The limits a human body allows, in degrees. Hinges bend about the axis forward × limb, so
    // elbows bend the hand forward (negative angles) and knees the foot back (positive).
    Joint& chest = addJoint(*b.chest, *part(RagdollPart::Hips), JointKind::Cone, up, forward);
    chest.swing1 = 20.0f;
    chest.swing2 = 20.0f;
    chest.twist = 15.0f;
    Joint& neck = addJoint(*b.head, *part(RagdollPart::Chest), JointKind::Cone, up, forward);
    neck.swing1 = 35.0f;
    neck.swing2 = 35.0f;
    neck.twist = 40.0f;

    auto shoulderAndElbow = [&](Object* upperBone, Object* lowerBone, Object* hand, RagdollPart upperPart) {
        const Vec3 armDir = normalizedOrZero(at(lowerBone) - at(upperBone));
        Joint& shoulder = addJoint(*upperBone, *part(RagdollPart::Chest), JointKind::Cone, armDir, forward);
        shoulder.swing1 = 70.0f;
        shoulder.swing2 = 70.0f;
        shoulder.twist = 40.0f;
        const Vec3 foreDir = normalizedOrZero(end(lowerBone, hand, upperBone) - at(lowerBone));
        Vec3 hingeAxis = normalizedOrZero(glm::cross(forward, foreDir));
        if (glm::dot(hingeAxis, hingeAxis) < 0.5f) hingeAxis = root.right();
        Joint& elbow = addJoint(*lowerBone, *part(upperPart), JointKind::Hinge, hingeAxis, foreDir);
        elbow.lowAngle = -140.0f;
        elbow.highAngle = 0.0f;
    };
    shoulderAndElbow(b.leftUpperArm, b.leftLowerArm, b.leftHand, RagdollPart::LeftUpperArm);
    shoulderAndElbow(b.rightUpperArm, b.rightLowerArm, b.rightHand, RagdollPart::RightUpperArm);

    auto hipAndKnee = [&](Object* upperBone, Object* lowerBone, Object* foot, RagdollPart upperPart) {
        const Vec3 legDir = normalizedOrZero(at(lowerBone) - at(upperBone));
        Joint& hip = addJoint(*upperBone, *part(RagdollPart::Hips), JointKind::Cone, legDir, forward);
        hip.swing1 = 60.0f;
        hip.swing2 = 30.0f;
        hip.twist = 20.0f;
        const Vec3 shinDir = normalizedOrZero(end(lowerBone, foot, upperBone) - at(lowerBone));
        Vec3 hingeAxis = normalizedOrZero(glm::cross(forward, shinDir));
        if (glm::dot(hingeAxis, hingeAxis) < 0.5f) hingeAxis = root.right();
        Joint& knee = addJoint(*lowerBone, *part(upperPart), JointKind::Hinge, hingeAxis, shinDir);
        knee.lowAngle = 0.0f;
        knee.highAngle = 140.0f;
    };
    hipAndKnee(b.leftUpperLeg, b.leftLowerLeg, b.leftFoot, RagdollPart::LeftUpperLeg);
    hipAndKnee(b.rightUpperLeg, b.rightLowerLeg, b.rightFoot, RagdollPart::RightUpperLeg);

    // The bind pose is the joints' rest pose, whatever pose the animation shows when they connect.
    for (Object* bone : bones) {
        if (Joint* joint = bone->getComponent<Joint>()) joint->captureRestPose();
    }
    Ragdoll& ragdoll = root.addComponent<Ragdoll>();
    for (Rigidbody* body : bodies) ragdoll.parts.push_back(Ref<Rigidbody>(body));
    ragdoll.setKinematic(options.kinematic);
    return &ragdoll;
}

}  // namespace platform
