#pragma once
// General effects built as objects: each function builds the effect under `parent` and returns
// it. The game's own presets (its shots, impacts and smokes) are built on the particle system by
// the game.
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

// Rain falling through a box of the given size (shown or hidden with the object).
Object& buildRain(Scene& scene, const Vec3& size, Object* parent = nullptr);

}  // namespace platform
