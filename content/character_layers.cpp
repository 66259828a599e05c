#include "content/character_layers.h"

#include "platform/core/layers.h"
#include "platform/physics/physics_world.h"

namespace content {

void nameCharacterLayers() {
    platform::setLayerName(kLayerPlayerBody, "Player");
    platform::setLayerName(kLayerPlayerRagdoll, "PlayerRagdoll");
    platform::setLayerName(kLayerPlayerHitZones, "PlayerHitZones");
    platform::setLayerName(kLayerEnemyParts, "EnemyParts");
    platform::setLayerName(kLayerEnemyBody, "Enemy");
    platform::setLayerName(kLayerLockOn, "LockOn");
}

void configureCharacterCollisions(platform::PhysicsWorld& world) {
    world.setLayersCollide(kLayerPlayerBody, kLayerPlayerRagdoll, false);
    world.setLayersCollide(kLayerPlayerBody, kLayerPlayerHitZones, false);
    world.setLayersCollide(kLayerPlayerRagdoll, kLayerPlayerHitZones, false);
    world.setLayersCollide(kLayerPlayerHitZones, kLayerPlayerHitZones, false);
    world.setLayersCollide(kLayerEnemyParts, kLayerEnemyBody, false);
    world.setLayersCollide(kLayerPlayerBody, kLayerEnemyParts, false);
    world.setLayersCollide(kLayerPlayerRagdoll, kLayerEnemyParts, false);
    world.setLayersCollide(kLayerPlayerRagdoll, kLayerEnemyBody, false);
    world.setLayersCollide(kLayerPlayerHitZones, kLayerEnemyParts, false);
    world.setLayersCollide(kLayerPlayerHitZones, kLayerEnemyBody, false);
}

}  // namespace content
