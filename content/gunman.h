#pragma once
// The gunman: the enemy template every wave copies, and the loose gun it drops. The enemy's own
// components (EnemyControls, EnemyPhysicsScript, EnemyMecanimScript, EnemyMecaGunScript) are added
// to the template by whoever builds the level; the parts they reference are returned here.
#include <array>

#include "content/skeleton.h"
#include "platform/core/scene.h"

namespace content {

struct Gunman {
    platform::Object* enemy = nullptr;  // template root: tag "Enemy", layer 16, capsule, body, Animator
    Skeleton skeleton;                  // hips `crotch`, under `ROOT`
    platform::Ragdoll* ragdoll = nullptr;
    // The body parts, layer 15, with their hit tags.
    platform::Object* head = nullptr;
    platform::Object* chest = nullptr;
    platform::Object* crotch = nullptr;
    platform::Object* leftupperarm = nullptr;
    platform::Object* rightupperarm = nullptr;
    platform::Object* leftlowerarm = nullptr;  // capsule collider off until death or grab
    platform::Object* rightlowerarm = nullptr;
    platform::Object* leftupperleg = nullptr;
    platform::Object* rightupperleg = nullptr;
    platform::Object* leftlowerleg = nullptr;
    platform::Object* rightlowerleg = nullptr;
    // The flattened hit boxes on the plane z = 0 (below the enemy, moved by its controller).
    platform::Object* headC = nullptr;
    platform::Object* chestC = nullptr;
    platform::Object* crotchC = nullptr;
    platform::Object* upperlegC = nullptr;
    platform::Object* lowerlegC = nullptr;
    Pistol gun;  // `EnemysGun` with its `GunAim`
    platform::Object* touchCollider = nullptr;
    platform::Object* gunItem = nullptr;  // template of the loose gun (`GunItem`)
};

inline constexpr float kGunmanCapsuleHeight = 3.6f;
inline constexpr float kGunmanCapsuleRadius = 0.45f;

// Builds the gunman template and the loose-gun template in the scene (both inactive until
// copied).
Gunman buildGunmanTemplate(platform::Scene& scene);

// The loose gun alone: a pistol with a rigid body and a box collider.
platform::Object& buildGunItemTemplate(platform::Scene& scene);

}  // namespace content
