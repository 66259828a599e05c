/*
 * Builds a bare skeleton in a scene, with no bodies, colliders or joints. Each bone is placed
 * relative to its parent, so moving the root carries the whole figure, and the filled bone set is
 * handed back with the root.
 */
#pragma once
// A standing man about 1.8 units tall, feet on y = 0, facing +z: bone objects under a root, as
// the humanoid ragdoll builder expects them. Used by the physics tests and benchmarks.
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/ragdoll.h"

namespace test_support {

// Holds plain pointers to objects created in the scene and frees nothing itself, so it must not be
// used after they are destroyed.
struct HumanoidSkeleton {
    platform::Object* root = nullptr;
    platform::HumanoidBones bones;
};

inline HumanoidSkeleton makeHumanoidSkeleton(platform::Scene& s, const char* name, const platform::Vec3& at, int rootLayer,
                                             int boneLayer) {
    using platform::Object;
    using platform::Vec3;
    HumanoidSkeleton k;
    k.root = &s.createObject(name);
    k.root->setPosition(at);
    k.root->setLayer(rootLayer);
    // The offset is local to the parent, so parents must be created before their children.
    auto bone = [&](const char* n, Object* parent, const Vec3& local) {
        Object& o = s.createObject(n, parent);
        o.setLocalPosition(local);
        o.setLayer(boneLayer);
        return &o;
    };
    platform::HumanoidBones& b = k.bones;
    b.hips = bone("Hips", k.root, Vec3(0, 1.0f, 0));
    b.chest = bone("Chest", b.hips, Vec3(0, 0.25f, 0));
    // Offsets add up along the chain: 1.0 + 0.25 + 0.4 puts the head bone 1.65 above the root.
    b.head = bone("Head", b.chest, Vec3(0, 0.4f, 0));
    b.leftUpperArm = bone("LeftUpperarm", b.chest, Vec3(-0.22f, 0.35f, 0));
    b.leftLowerArm = bone("LeftLowerarm", b.leftUpperArm, Vec3(0, -0.3f, 0));
    b.leftHand = bone("LeftHand", b.leftLowerArm, Vec3(0, -0.28f, 0));
    b.rightUpperArm = bone("RightUpperarm", b.chest, Vec3(0.22f, 0.35f, 0));
    b.rightLowerArm = bone("RightLowerarm", b.rightUpperArm, Vec3(0, -0.3f, 0));
    b.rightHand = bone("RightHand", b.rightLowerArm, Vec3(0, -0.28f, 0));
    b.leftUpperLeg = bone("LeftUpperleg", b.hips, Vec3(-0.1f, -0.05f, 0));
    b.leftLowerLeg = bone("LeftLowerleg", b.leftUpperLeg, Vec3(0, -0.45f, 0));
    b.leftFoot = bone("LeftFoot", b.leftLowerLeg, Vec3(0, -0.42f, 0));
    b.rightUpperLeg = bone("RightUpperleg", b.hips, Vec3(0.1f, -0.05f, 0));
    b.rightLowerLeg = bone("RightLowerleg", b.rightUpperLeg, Vec3(0, -0.45f, 0));
    // 1.0 - 0.05 - 0.45 - 0.42 leaves the foot bone 0.08 above the root.
    b.rightFoot = bone("RightFoot", b.rightLowerLeg, Vec3(0, -0.42f, 0));
    return k;
}

}  // namespace test_support
