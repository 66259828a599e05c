#pragma once
// The level's physics layers: one name each, for the colliders the content builds, the rays the
// hitman and the gunmen cast, and the tests and benchmarks that stand in for them. Layers 0..31;
// the others stay unnamed and unused.
namespace match {

inline constexpr int kLayerLooseItems = 0;       // the engine's "Default": dropped guns and other loose things
inline constexpr int kLayerPlayerBody = 8;       // the hitman's capsule and feet trigger; what a dropped gun's pick-up meets
inline constexpr int kLayerPlayerRagdoll = 9;    // the hitman's bones and, once he falls, their ragdoll bodies
inline constexpr int kLayerLevel = 10;           // level geometry; its "Platform" and "Floor" tags take bullet holes
inline constexpr int kLayerPlayerHitZones = 11;  // the hitman's "Head" and "Chest" zones: what the gunmen's shots meet
inline constexpr int kLayerEnvironment = 12;     // the ground the hitman's feet stand on, found by its name "Environment"
inline constexpr int kLayerIndicator = 13;       // the side indicators' trigger volume: it meets the gunmen's capsules only
inline constexpr int kLayerEnemyParts = 15;      // the gunmen's body parts and hit boxes: what the hitman's shots meet
inline constexpr int kLayerEnemyBody = 16;       // the gunmen's capsules: what the aim probe and a grab meet
inline constexpr int kLayerLockOn = 17;          // lock-on targets, met by the lock-on ray only

struct LayerName {
    int layer;
    const char* name;
};
// The names the engine knows the layers by (log lines and lookups by name).
inline constexpr LayerName kLayerNames[] = {
    {kLayerPlayerBody, "Player"},
    {kLayerPlayerRagdoll, "PlayerRagdoll"},
    {kLayerLevel, "Level"},
    {kLayerPlayerHitZones, "PlayerHitZones"},
    {kLayerEnvironment, "Environment"},
    {kLayerIndicator, "Indicator"},
    {kLayerEnemyParts, "EnemyParts"},
    {kLayerEnemyBody, "Enemy"},
    {kLayerLockOn, "LockOn"},
};

}  // namespace match
