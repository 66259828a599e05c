#pragma once
// Draws a mesh with a material at its object's transform. Hidden with its object, skipped
// while disabled.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshPtr mesh;
    MaterialPtr sharedMaterial;  // shared with every renderer holding the same pointer
    bool castShadows = true;

    void onCreate() override;
    // This renderer's own material: the first call replaces the shared one by a private copy,
    // so changes made through it show here only.
    Material& material();

private:
    bool ownsMaterial_ = false;
};

// A mesh part carried by a bone of an animated figure (the bone object moves it). Its mesh can
// be swapped for another at any time (the suit shirt replaces the plain torso).
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer> {
public:
    MeshPtr sharedMesh;
    MaterialPtr sharedMaterial;
    // The bone the part follows; its own object when unset.
    Ref<Object> bone;
    // The part's pose relative to the bone.
    Vec3 offset{0.0f};
    Quat offsetRotation = kQuatIdentity;
    Vec3 offsetScale{1.0f};
    bool castShadows = true;

    void onCreate() override;
    Material& material();
    Mat4 partToWorld() const;

private:
    bool ownsMaterial_ = false;
};

}  // namespace platform
