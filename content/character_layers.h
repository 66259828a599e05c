#pragma once
// The physics layers the characters are built on, and the pairs of them that must not touch.
namespace platform {
class PhysicsWorld;
}

namespace content {

inline constexpr int kLayerPlayerBody = 8;      // the hitman's capsule and feet trigger
inline constexpr int kLayerPlayerRagdoll = 9;   // the hitman's bones and their ragdoll bodies
inline constexpr int kLayerLevel = 10;          // level geometry
inline constexpr int kLayerPlayerHitZones = 11; // "Head" and "Chest": what enemy shots meet
inline constexpr int kLayerEnemyParts = 15;     // enemy body parts and hit boxes
inline constexpr int kLayerEnemyBody = 16;      // enemy capsules (grab target)
inline constexpr int kLayerLockOn = 17;         // lock-on targets
inline constexpr int kLayerIndicatorVolume = 18;  // the side indicators' trigger: meets enemy capsules only
inline constexpr int kLayerLooseItems = 0;      // dropped guns stay on the default layer

// Names the layers above (for log lines and layer lookups).
void nameCharacterLayers();
// A character's kinematic bones sit inside its own capsule; these pairs are switched off so the
// animated bodies never shove the capsule that carries them, nor one enemy's parts another's
// capsule. Dead bodies still fall on the level.
void configureCharacterCollisions(platform::PhysicsWorld& world);

}  // namespace content
