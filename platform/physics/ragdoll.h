#pragma once
// Ragdolls: a set of rigid bodies on bone objects, joined by joints, switched as a whole between
// kinematic (the animation moves the bones, the bodies follow) and simulated (the bodies fall
// and move the bones). The builder puts colliders, bodies and joints on the bones a character
// already has.
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class Object;
class Rigidbody;

// The parts a humanoid ragdoll has, in the order of Ragdoll::parts.
enum class RagdollPart : size_t {
    Hips,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
};
inline constexpr size_t kHumanoidPartCount = 11;

class Ragdoll : public ComponentOf<Ragdoll> {
public:
    std::vector<Ref<Rigidbody>> parts;

    bool isKinematic() const { return kinematic_; }
    // Every part becomes kinematic (follows its bone) or simulated (falls).
    void setKinematic(bool kinematic);
    // The same mass for every part, or one part's mass.
    void setMass(float massPerPart);
    void setPartMass(size_t index, float mass);
    float totalMass() const;
    Rigidbody* part(size_t index) const;
    Rigidbody* part(RagdollPart which) const { return part(size_t(which)); }

    void onCreate() override;

private:
    bool kinematic_ = true;
};

// The bones a humanoid ragdoll is built on. The hands and feet are optional: they only size the
// lower arms and legs (without them a lower segment is as long as the upper one).
struct HumanoidBones {
    Object* hips = nullptr;
    Object* chest = nullptr;
    Object* head = nullptr;
    Object* leftUpperArm = nullptr;
    Object* leftLowerArm = nullptr;
    Object* rightUpperArm = nullptr;
    Object* rightLowerArm = nullptr;
    Object* leftUpperLeg = nullptr;
    Object* leftLowerLeg = nullptr;
    Object* rightUpperLeg = nullptr;
    Object* rightLowerLeg = nullptr;
    Object* leftHand = nullptr;
    Object* rightHand = nullptr;
    Object* leftFoot = nullptr;
    Object* rightFoot = nullptr;
};

struct RagdollOptions {
    float totalMass = 50.0f;  // shared out by the usual proportions of a body
    bool kinematic = true;    // start animated
    bool interpolate = true;
    // Each part's grip on what it lies on (Rigidbody::setFriction; Bullet's own 0.5 by default).
    float friction = 0.5f;
    // How long a fallen part lies still before it asks to sleep (Rigidbody::setRestDelay; the
    // world's own is a second). The fall and the settling take about two seconds, and a body
    // should be at rest soon after.
    float restDelay = 0.5f;
};

class RagdollBuilder {
public:
    // Adds a collider, a rigid body and (below the hips) a joint to each bone, and a Ragdoll
    // listing the bodies to `root`. The character faces root.forward() with root.up() up.
    // Returns null, with a log line, when a bone is missing or two bones coincide.
    static Ragdoll* buildHumanoid(Object& root, const HumanoidBones& bones, const RagdollOptions& options = {});
};

}  // namespace platform
