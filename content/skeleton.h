#pragma once
// The humanoid skeleton both characters share: bones are scene objects under a facing pivot
// `ROOT`, posed at rest standing straight with the arms hanging, facing +x (the animation turns
// `ROOT` to face left). The clips in assets/animation/ are authored for these proportions
// (scripts/make_character_animation.py); the figure stands about 3.7 units tall.
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/ragdoll.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace content {

inline constexpr float kHipsHeight = 1.85f;  // the clips key the hips' height from this

struct Skeleton {
    platform::Object* root = nullptr;  // ROOT: the facing pivot and the ragdoll's root
    platform::Object* hips = nullptr;
    platform::Object* spine = nullptr;
    platform::Object* chest = nullptr;
    platform::Object* neck = nullptr;
    platform::Object* head = nullptr;
    platform::Object* leftUpperArm = nullptr;
    platform::Object* leftLowerArm = nullptr;
    platform::Object* leftHand = nullptr;
    platform::Object* rightUpperArm = nullptr;
    platform::Object* rightLowerArm = nullptr;
    platform::Object* rightHand = nullptr;
    platform::Object* leftUpperLeg = nullptr;
    platform::Object* leftLowerLeg = nullptr;
    platform::Object* leftFoot = nullptr;
    platform::Object* rightUpperLeg = nullptr;
    platform::Object* rightLowerLeg = nullptr;
    platform::Object* rightFoot = nullptr;

    platform::HumanoidBones ragdollBones() const;
};

// The names that differ between characters (the hitman's hips are `RootHips`, his chest
// `player1chest`; the gunman's hips are `crotch`).
struct SkeletonNames {
    std::string hips = "hips";
    std::string chest = "chest";
};

Skeleton buildSkeleton(platform::Scene& scene, platform::Object& character, const SkeletonNames& names);

// The ragdoll on the skeleton's bones, with its Ragdoll component on a child of ROOT that faces
// the way the skeleton does. Starts kinematic (animated); `friction` is each part's grip and
// `restDelay` how long a fallen part lies still before it sleeps (platform::RagdollOptions).
platform::Ragdoll* buildRagdoll(platform::Scene& scene, const Skeleton& skeleton, float totalMass, float friction = 0.5f,
                                float restDelay = 0.5f);

// Looks of one figure.
struct Outfit {
    platform::MaterialPtr skin;
    platform::MaterialPtr hair;
    platform::MaterialPtr top;  // shirt or jacket
    platform::MaterialPtr sleeves;
    platform::MaterialPtr trousers;
    platform::MaterialPtr shoes;
    bool knittedCap = false;  // a cap over the head instead of hair
};

// The figure's materials take the scene's rim light, which outlines them against the room.
void outlineFigure(const Outfit& outfit);

// Low-poly meshes on every bone except the torso, which each character dresses itself.
void dressSkeleton(const Skeleton& skeleton, const Outfit& outfit);
// A mesh part drawn by a bone (or any object), placed relative to it.
void addPart(platform::Object& carrier, platform::MeshPtr mesh, platform::MaterialPtr material,
             const platform::Vec3& offset = platform::Vec3(0.0f));

// Shapes shared by the characters.
platform::MeshPtr combineMeshes(const std::vector<std::pair<platform::MeshPtr, platform::Mat4>>& parts);

// A pistol: barrel along its local +y, slide `slide` (the gun controller moves it), muzzle marker
// `GunAim` (local up is the barrel) with the muzzle effects under it. `gunController` names the
// controller ("pistol"); empty leaves the gun without animation (a dropped gun).
struct Pistol {
    platform::Object* gun = nullptr;
    platform::Object* slide = nullptr;
    platform::Object* gunAim = nullptr;
    platform::Object* muzzle = nullptr;
    platform::Object* cartridge = nullptr;
    platform::Object* smokeBarrel = nullptr;
    platform::Object* smokeCartridge = nullptr;
};
Pistol buildPistol(platform::Scene& scene, platform::Object& parent, const std::string& name, bool animated, bool effects);
// Puts a pistol in a right hand: the barrel runs along the forearm, the grip hangs below it.
void holdInRightHand(platform::Object& gun);

}  // namespace content
