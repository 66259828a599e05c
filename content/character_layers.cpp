#include "content/character_layers.h"

#include "platform/core/layers.h"
#include "platform/physics/physics_world.h"

namespace content {

using namespace match;

void nameLayers() {
    for (const match::LayerName& entry : match::kLayerNames) platform::setLayerName(entry.layer, entry.name);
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
    // Gunmen pass through one another, living or dead: in a side view they only stack up, and
    // a crowd of bodies in contact would cost most of a frame's physics at wave 30.
    world.setLayersCollide(kLayerEnemyParts, kLayerEnemyParts, false);
    world.setLayersCollide(kLayerEnemyBody, kLayerEnemyBody, false);
    // The ground lies in the floor's top face and is there for the hitman's feet. Gunmen, their
    // bodies and their dropped guns rest on the floor; meeting the ground too doubled every
    // contact of a body lying there.
    world.setLayersCollide(kLayerEnvironment, kLayerEnemyParts, false);
    world.setLayersCollide(kLayerEnvironment, kLayerEnemyBody, false);
    world.setLayersCollide(kLayerEnvironment, kLayerLooseItems, false);
    // A dropped gun falls through the bodies to the floor, where the hitman picks it up.
    world.setLayersCollide(kLayerLooseItems, kLayerEnemyParts, false);
    // The indicator volume covers the whole floor; it hears only of gunmen's capsules, so
    // ragdolls, guns and the hitman lying in it cost nothing.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kLayerEnemyBody) world.setLayersCollide(kLayerIndicator, layer, false);
    }
}

}  // namespace content
