#include "platform/physics/ragdoll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

Vec3 at(const Object* bone) { return bone->position(); }

// A limb's far end: the next bone, or a segment as long as the one above.
Vec3 limbEnd(const Object* lower, const Object* tip, const Object* upper) {
    if (tip != nullptr) return at(tip);
    return at(lower) + (at(lower) - at(upper));
}

// The bones in part order.
std::array<Object*, kHumanoidPartCount> bonesInPartOrder(const HumanoidBones& b) {
    return {b.hips,          b.chest,        b.head,         b.leftUpperArm,  b.leftLowerArm, b.rightUpperArm,
            b.rightLowerArm, b.leftUpperLeg, b.leftLowerLeg, b.rightUpperLeg, b.rightLowerLeg};
}

// The body's widths and spine lengths, from which the torso and head are sized.
struct TorsoMeasures {
    float hipWidth = 0.0f;
    float shoulderWidth = 0.0f;
    float hipsToChest = 0.0f;
    float chestToHead = 0.0f;
};

// Null, with a log line, when a bone is missing or two bones coincide.
std::optional<TorsoMeasures> measureTorso(const Object& root, const HumanoidBones& b) {
    const std::array<Object*, kHumanoidPartCount> bones = bonesInPartOrder(b);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] == nullptr) {
            log("physics: the ragdoll of \"", root.name(), "\" lacks bone ", i, " (hips, chest, head, arms, legs); not built");
            return std::nullopt;
        }
    }
    TorsoMeasures m;
    m.hipWidth = glm::length(at(b.leftUpperLeg) - at(b.rightUpperLeg));
    m.shoulderWidth = glm::length(at(b.leftUpperArm) - at(b.rightUpperArm));
    m.hipsToChest = glm::length(at(b.chest) - at(b.hips));
    m.chestToHead = glm::length(at(b.head) - at(b.chest));
    if (m.hipWidth < 1e-3f || m.shoulderWidth < 1e-3f || m.hipsToChest < 1e-3f || m.chestToHead < 1e-3f) {
        log("physics: the ragdoll of \"", root.name(), "\" has bones on top of each other; not built");
        return std::nullopt;
    }
    return m;
}

// Boxes on the hips and chest, a sphere on the head, capsules along the arms and legs.
void addColliders(const Object& root, const HumanoidBones& b, const TorsoMeasures& m) {
    addTorsoBox(*b.hips, root, (at(b.hips) + at(b.chest)) * 0.5f, Vec3(m.hipWidth * 1.6f, m.hipsToChest, m.hipWidth * 0.9f));
    addTorsoBox(*b.chest, root, (at(b.chest) + at(b.head)) * 0.5f,
                Vec3(m.shoulderWidth * 0.9f, m.chestToHead, m.hipWidth * 0.9f));
    const float headRadius = m.chestToHead * 0.3f;
    b.head->addComponent<SphereCollider>(headRadius, b.head->inverseTransformPoint(at(b.head) + root.up() * headRadius));
    addLimbCapsule(*b.leftUpperArm, at(b.leftLowerArm), 0.2f);
    addLimbCapsule(*b.leftLowerArm, limbEnd(b.leftLowerArm, b.leftHand, b.leftUpperArm), 0.17f);
    addLimbCapsule(*b.rightUpperArm, at(b.rightLowerArm), 0.2f);
    addLimbCapsule(*b.rightLowerArm, limbEnd(b.rightLowerArm, b.rightHand, b.rightUpperArm), 0.17f);
    addLimbCapsule(*b.leftUpperLeg, at(b.leftLowerLeg), 0.2f);
    addLimbCapsule(*b.leftLowerLeg, limbEnd(b.leftLowerLeg, b.leftFoot, b.leftUpperLeg), 0.16f);
    addLimbCapsule(*b.rightUpperLeg, at(b.rightLowerLeg), 0.2f);
    addLimbCapsule(*b.rightLowerLeg, limbEnd(b.rightLowerLeg, b.rightFoot, b.rightUpperLeg), 0.16f);
}

// One body per bone with its share of the mass and the damping and sleep settings that let a
// fallen body settle.
std::array<Rigidbody*, kHumanoidPartCount> addBodies(const std::array<Object*, kHumanoidPartCount>& bones,
                                                     const RagdollOptions& options) {
    std::array<Rigidbody*, kHumanoidPartCount> bodies{};
    for (size_t i = 0; i < bones.size(); ++i) {
        Rigidbody& body = bones[i]->addComponent<Rigidbody>();
        body.setMass(std::max(options.totalMass, Rigidbody::kMinimumMass * kHumanoidPartCount) * kMassShare[i]);
        body.setDamping(kLinearDamping, kAngularDamping);
        body.setFriction(options.friction);
        body.setSleepThresholds(kSleepLinear, kSleepAngular);
        body.setRestDelay(options.restDelay);
        body.setInterpolate(options.interpolate);
        body.setKinematic(options.kinematic);
        bodies[i] = &body;
    }
    return bodies;
}

// The limits a human body allows are in degrees. Hinges bend about the axis forward × limb, so
// elbows bend the hand forward (negative angles) and knees the foot back (positive).
void setCone(Joint& joint, float swing1, float swing2, float twist) {
    joint.swing1 = swing1;
    joint.swing2 = swing2;
    joint.twist = twist;
}

// The hinge axis of a limb's lower joint: across the limb and the character's forward.
Vec3 hingeAxisOf(const Object& root, const Vec3& lowerDir) {
    const Vec3 axis = normalizedOrZero(glm::cross(root.forward(), lowerDir));
    return glm::dot(axis, axis) < 0.5f ? root.right() : axis;
}

void addSpineJoints(const Object& root, const HumanoidBones& b, const std::array<Rigidbody*, kHumanoidPartCount>& bodies) {
    const Vec3 up = root.up();
    const Vec3 forward = root.forward();
    setCone(addJoint(*b.chest, *bodies[size_t(RagdollPart::Hips)], JointKind::Cone, up, forward), 20.0f, 20.0f, 15.0f);
    setCone(addJoint(*b.head, *bodies[size_t(RagdollPart::Chest)], JointKind::Cone, up, forward), 35.0f, 35.0f, 40.0f);
}

// A cone at the shoulder and a hinge at the elbow that bends the hand forward.
void addArmJoints(const Object& root, Object* upperBone, Object* lowerBone, const Object* hand, Rigidbody& chest,
                  Rigidbody& upperArm) {
    const Vec3 armDir = normalizedOrZero(at(lowerBone) - at(upperBone));
    setCone(addJoint(*upperBone, chest, JointKind::Cone, armDir, root.forward()), 70.0f, 70.0f, 40.0f);
    const Vec3 foreDir = normalizedOrZero(limbEnd(lowerBone, hand, upperBone) - at(lowerBone));
    Joint& elbow = addJoint(*lowerBone, upperArm, JointKind::Hinge, hingeAxisOf(root, foreDir), foreDir);
    elbow.lowAngle = -140.0f;
    elbow.highAngle = 0.0f;
}

// A cone at the hip and a hinge at the knee that bends the foot back.
void addLegJoints(const Object& root, Object* upperBone, Object* lowerBone, const Object* foot, Rigidbody& hips,
                  Rigidbody& upperLeg) {
    const Vec3 legDir = normalizedOrZero(at(lowerBone) - at(upperBone));
    setCone(addJoint(*upperBone, hips, JointKind::Cone, legDir, root.forward()), 60.0f, 30.0f, 20.0f);
    const Vec3 shinDir = normalizedOrZero(limbEnd(lowerBone, foot, upperBone) - at(lowerBone));
    Joint& knee = addJoint(*lowerBone, upperLeg, JointKind::Hinge, hingeAxisOf(root, shinDir), shinDir);
    knee.lowAngle = 0.0f;
    knee.highAngle = 140.0f;
}

void addJoints(const Object& root, const HumanoidBones& b, const std::array<Rigidbody*, kHumanoidPartCount>& bodies) {
    auto part = [&](RagdollPart p) -> Rigidbody& { return *bodies[size_t(p)]; };
    addSpineJoints(root, b, bodies);
    addArmJoints(root, b.leftUpperArm, b.leftLowerArm, b.leftHand, part(RagdollPart::Chest), part(RagdollPart::LeftUpperArm));
    addArmJoints(root, b.rightUpperArm, b.rightLowerArm, b.rightHand, part(RagdollPart::Chest), part(RagdollPart::RightUpperArm));
    addLegJoints(root, b.leftUpperLeg, b.leftLowerLeg, b.leftFoot, part(RagdollPart::Hips), part(RagdollPart::LeftUpperLeg));
    addLegJoints(root, b.rightUpperLeg, b.rightLowerLeg, b.rightFoot, part(RagdollPart::Hips), part(RagdollPart::RightUpperLeg));
    // The bind pose is the joints' rest pose, whatever pose the animation shows when they connect.
    for (Object* bone : bonesInPartOrder(b)) {
        if (Joint* joint = bone->getComponent<Joint>()) joint->captureRestPose();
    }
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
    const std::optional<TorsoMeasures> measures = measureTorso(root, b);
    if (!measures) return nullptr;
    addColliders(root, b, *measures);
    const std::array<Rigidbody*, kHumanoidPartCount> bodies = addBodies(bonesInPartOrder(b), options);
    addJoints(root, b, bodies);
    Ragdoll& ragdoll = root.addComponent<Ragdoll>();
    for (Rigidbody* body : bodies) ragdoll.parts.push_back(Ref<Rigidbody>(body));
    ragdoll.setKinematic(options.kinematic);
    return &ragdoll;
}

}  // namespace platform
