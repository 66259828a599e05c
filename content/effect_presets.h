#pragma once
// The game's ready-made effects, built on the engine's particle system. Each function builds the
// effect as an object under `parent` (a template root makes it a template to copy at hit points) and returns it. An effect
// sprays along its object's +z: copy it with the rotation lookRotation(surfaceNormal) to face
// away from a surface. Effects played in place (the muzzle flash, the cartridge, the smokes) wait
// for play(); effects copied at hit points play as they are copied and remove themselves when
// done, except the bullet hole, whose mark stays on the surface.
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace content {

platform::Object& buildMuzzleFlash(platform::Scene& scene, platform::Object* parent = nullptr);
// The spent case thrown out of the pistol (along +z, falling under gravity).
platform::Object& buildEjectedCartridge(platform::Scene& scene, platform::Object* parent = nullptr);
platform::Object& buildBarrelSmoke(platform::Scene& scene, platform::Object* parent = nullptr);
platform::Object& buildCartridgeSmoke(platform::Scene& scene, platform::Object* parent = nullptr);
// Blood: a pink cloud and droplets.
platform::Object& buildPinkMist(platform::Scene& scene, platform::Object* parent = nullptr);
// A dark mark with a ring that stays on the surface, and a puff of dust.
platform::Object& buildBulletHole(platform::Scene& scene, platform::Object* parent = nullptr);
// Hot sparks off a metal target.
platform::Object& buildTargetSpark(platform::Scene& scene, platform::Object* parent = nullptr);
// The little puff when a cartridge of the ammunition display fires.
platform::Object& buildSmokePuff(platform::Scene& scene, platform::Object* parent = nullptr);

}  // namespace content
