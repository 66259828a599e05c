#pragma once
// The level's physics layers (match/physics_layers.h) made known to the engine, and the pairs of
// them that must not touch.
#include "match/physics_layers.h"

namespace platform {
class PhysicsWorld;
}

namespace content {

// Gives every layer of the table its name (for log lines and layer lookups).
void nameLayers();
// A character's kinematic bones sit inside its own capsule; these pairs are switched off so the
// animated bodies never shove the capsule that carries them, nor one enemy's parts another's
// capsule. Dead bodies still fall on the level.
void configureCharacterCollisions(platform::PhysicsWorld& world);

}  // namespace content
