#pragma once
// Ready-made effects the game places. Each function builds the effect as an object under
// `parent` (a template root makes it a template to copy at hit points) and returns it. An effect
// sprays along its object's +z: copy it with the rotation lookRotation(surfaceNormal) to face
// away from a surface. Effects played in place (the muzzle flash, the cartridge, the smokes) wait
// for play(); effects copied at hit points play as they are copied and remove themselves when
// done, except the bullet hole, whose mark stays on the surface.
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

Object& buildMuzzleFlash(Scene& scene, Object* parent = nullptr);
// The spent case thrown out of the pistol (along +z, falling under gravity).
Object& buildEjectedCartridge(Scene& scene, Object* parent = nullptr);
Object& buildBarrelSmoke(Scene& scene, Object* parent = nullptr);
Object& buildCartridgeSmoke(Scene& scene, Object* parent = nullptr);
// Blood: a pink cloud and droplets.
Object& buildPinkMist(Scene& scene, Object* parent = nullptr);
// A dark mark with a ring that stays on the surface, and a puff of dust.
Object& buildBulletHole(Scene& scene, Object* parent = nullptr);
// Hot sparks off a metal target.
Object& buildTargetSpark(Scene& scene, Object* parent = nullptr);
// The little puff when a cartridge of the ammunition display fires.
Object& buildSmokePuff(Scene& scene, Object* parent = nullptr);
// Rain falling through a box of the given size (shown or hidden with the object).
Object& buildRain(Scene& scene, const Vec3& size, Object* parent = nullptr);

}  // namespace platform
