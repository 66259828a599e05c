#pragma once
// The hitman: the player's figure with its physics body, hit zones, skeleton and ragdoll, pistol,
// gear and animation. The player's own components (Player1Controls and its companions) are added
// by whoever builds the level; the parts they reference are returned here.
#include "content/skeleton.h"
#include "platform/core/scene.h"

namespace content {

struct Hitman {
    platform::Object* player = nullptr;  // tag "Player1", layer 8: capsule, rigid body, Animator
    Skeleton skeleton;                   // hips `RootHips`, chest `player1chest`, under `ROOT`
    platform::Ragdoll* ragdoll = nullptr;
    platform::Object* headZone = nullptr;       // "Head", layer 11
    platform::Object* chestZone = nullptr;      // "Chest", layer 11
    platform::Object* rootCollision = nullptr;  // trigger at the feet
    platform::Object* cameraLookAtTarget = nullptr;
    Pistol pistol;                      // `GunAim` and the muzzle effects
    platform::Object* torso = nullptr;  // shirt mesh, swapped for suitShirt by the suit
    platform::MeshPtr suitShirt;
    platform::Object* suitJacket = nullptr;  // `Suitjacket`, hidden until bought
    platform::Object* beard = nullptr;       // its renderer is off until bought
};

inline constexpr float kHitmanCapsuleHeight = 3.670564f;
inline constexpr float kHitmanCapsuleRadius = 0.45f;

// Builds the hitman at a position on the level (feet at the position).
Hitman buildHitman(platform::Scene& scene, const platform::Vec3& position);

}  // namespace content
