/*
 * Animates the laser line's texture and places the line and its dot every frame. The sequence
 * begun in onStart swaps the textures on its own timer. onUpdate casts a ray from GunAim along
 * laserDirection() and stores the line's ends, then LaserEnabled() applies the laserEnabled flag
 * to line and dot, so placement carries on while they are hidden.
 */
#include "hud/LaserLineScript.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "player/Player1Controls.h"

namespace hud {

using platform::Vec3;

void LaserLineScript::onStart() { startSequence(animateTexture()); }

platform::Sequence LaserLineScript::animateTexture() {
    // Frames 0 to 8 once, then 1 to 8 over and over. A shorter list shows what it has.
    size_t i = 0;
    while (true) {
        if (mat && i < laserSprites.size()) mat->mainTexture = laserSprites[i];
        // Frame 8 has just been set; resetting before the increment makes 1 the next frame, so 0
        // is not repeated.
        if (i >= 8) i = 0;
        co_await platform::waitSeconds(animationSpeed);
        i = i + 1;
        // With 4 sprites, i reaching 4 wraps to 0. The empty case is split off because a modulo by
        // zero is undefined.
        if (i >= laserSprites.size() && i < 8) i = laserSprites.empty() ? 0 : i % laserSprites.size();
    }
}

Vec3 LaserLineScript::laserDirection() const {
    const player::Player1Controls* p = player.get();
    const platform::Object* gunAim = p != nullptr ? p->GunAim.get() : nullptr;
    Vec3 d = gunAim != nullptr ? gunAim->up() : Vec3(0.0f, 1.0f, 0.0f);
    if (p == nullptr) return d;
    // Later rules override earlier ones, and sprinting rules out both switches to AimFollow,
    // leaving the pistol's own direction.
    if (p->inMelee && !p->sprint) d = p->AimFollow;
    if (const platform::Object* enemy = p->EnemyWeAimAt.get()) {
        const float distance = glm::distance(p->object().position(), enemy->position());
        if (useAimFollow && distance > useAimFollowDistance && !p->sprint && !p->wearerunning) d = p->AimFollow;
    }
    return d;
}

void LaserLineScript::onUpdate() {
    const player::Player1Controls* p = player.get();
    const platform::Object* gunAim = p != nullptr ? p->GunAim.get() : nullptr;
    platform::Object* dot = p != nullptr ? p->redDot.get() : nullptr;
    auto* world = engine().service<platform::PhysicsWorld>();
    if (gunAim != nullptr && world != nullptr) {
        const Vec3 d = laserDirection();
        platform::RaycastHit hit;
        // A zero direction cannot be normalized, so it is rejected first. On a miss linePositions
        // keeps the ends of the last hit.
        if (glm::dot(d, d) > 0.0f && world->raycast(gunAim->position(), glm::normalize(d), kRayLength, kLaserMask, hit)) {
            linePositions[0] = object().position();
            linePositions[1] = hit.point;
            if (dot != nullptr) dot->setPositionAndRotation(hit.point, platform::lookRotation(hit.normal));
        }
    }
    if (platform::LineRenderer* line = lineRenderer.get()) line->setPositions(linePositions[0], linePositions[1]);
    // The dot's forward is the surface normal after a hit, so this lifts it outward. A non-null
    // dot implies a non-null p.
    if (dot != nullptr && p->SingleFrameShot) dot->setPosition(dot->position() + dot->forward() * kShotLift);
    LaserEnabled();
}

void LaserLineScript::LaserEnabled() {
    platform::LineRenderer* line = lineRenderer.get();
    if (line != nullptr && line->enabled() != laserEnabled) line->setEnabled(laserEnabled);
    const player::Player1Controls* p = player.get();
    platform::Object* dot = p != nullptr ? p->redDot.get() : nullptr;
    if (dot != nullptr && dot->activeSelf() != laserEnabled) dot->setActive(laserEnabled);
}

}  // namespace hud
