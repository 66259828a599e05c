/*
 * Plays one cartridge's shot and puts it back afterwards. onStart() records the rest pose and
 * color, fire() hands both bodies to the physics and starts a fade and a spin as sequences, and
 * startReset() stops those and returns everything to the recorded state. fireCount_ ties the two
 * together: a reset gives way once a newer shot has raised it.
 */
#include "hud/AmmoBulletAnimation.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/input/input_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "player/Player1Controls.h"

namespace hud {

using platform::Vec3;

namespace {

const Vec3 kBulletVelocity{0.0f, 2.0f, 0.0f};
const Vec3 kShellVelocity{0.25f, 2.0f, 0.0f};
const Vec3 kShellLaunchEuler{2.0f, 2.0f, 2.0f};

}  // namespace

void AmmoBulletAnimation::onStart() {
    if (PlayerGO) Player = PlayerGO->getComponent<player::Player1Controls>();
    if (bullet) rbBullet = bullet->getComponent<platform::Rigidbody>();
    if (shell) rbShell = shell->getComponent<platform::Rigidbody>();
    if (const platform::Object* b = bullet.get()) {
        // The pose is kept relative to the parent, so it still fits after the parent has moved. It
        // must be taken before the first shot, while the cartridge stands.
        orgBulletPos = b->localPosition();
        orgBulletRot = b->localRotation();
        if (!bulletMaterial) {
            if (const auto* renderer = b->getComponent<platform::MeshRenderer>()) bulletMaterial = renderer->sharedMaterial;
        }
    }
    if (const platform::Object* s = shell.get()) {
        orgShellPos = s->localPosition();
        orgShellRot = s->localRotation();
    }
    // The fade writes into this material directly, so the starting color has to be saved here for
    // standUp().
    if (bulletMaterial) orgBulletColor = bulletMaterial->color;
    // Drawn once, so this cartridge spins alike at every shot.
    xran = random().range(kSpinMin, kSpinMax);
    yran = random().range(kSpinMin, kSpinMax);
    zran = random().range(kSpinMin, kSpinMax);
}

void AmmoBulletAnimation::onPhysicsStep() {
    const player::Player1Controls* p = Player.get();
    // fire() clears bulletAvailable, so a shotbool that stays set over several steps fires the
    // cartridge once.
    if (p != nullptr && p->shotbool && bulletAvailable) fire();
}

void AmmoBulletAnimation::fire() {
    ++fireCount_;
    if (platform::ParticleSystem* smoke = smokeBlast.get()) smoke->play(true);
    if (platform::Rigidbody* b = rbBullet.get()) {
        // Kinematic goes off first, so the velocity is given to a body the physics moves.
        b->setKinematic(false);
        b->setVelocity(kBulletVelocity);
    }
    if (platform::Rigidbody* s = rbShell.get()) {
        s->setKinematic(false);
        s->setVelocity(kShellVelocity);
    }
    // A world rotation, so each spin starts from the same angle however the parent is turned.
    if (platform::Object* s = shell.get()) s->setRotation(platform::eulerToQuat(kShellLaunchEuler));
    fadeSequence_ = startSequence(bulletAnimation());
    spinSequence_ = startSequence(shellAnimation());
    bulletAvailable = false;
}

bool AmmoBulletAnimation::resetPressed() const {
    const auto* input = engine().service<platform::InputModule>();
    return input != nullptr && input->getButton("RBP1");
}

platform::Sequence AmmoBulletAnimation::bulletAnimation() {
    for (int i = 0; i < kFadeFrames; ++i) {
        if (resetPressed()) break;
        if (bulletMaterial) {
            // At 60 frames a second a step is about 0.37, so an opaque bullet is gone within three
            // frames. A frame of 0.1 seconds would take 2.2 and is held to 1.
            bulletMaterial->color.a -= std::min(time().deltaTime() * kFadeRate, 1.0f);
        }
        co_await platform::nextFrame();
    }
    // Reached after the last frame and after an early break alike. It clears all four channels, so
    // standUp() has to restore the whole color and not just alpha.
    if (bulletMaterial) bulletMaterial->color = platform::Vec4(0.0f);
}

platform::Sequence AmmoBulletAnimation::shellAnimation() {
    for (int i = 0; i < kSpinFrames; ++i) {
        if (resetPressed()) break;
        // Each turn is added to the current rotation and counts per frame, not per second, so the
        // spin's speed follows the frame rate.
        if (platform::Object* s = shell.get()) s->setRotation(s->rotation() * platform::eulerToQuat(Vec3(xran, yran, zran)));
        co_await platform::nextFrame();
    }
}

void AmmoBulletAnimation::standUp() {
    // The bodies are taken from the physics before they are placed, so it does not carry them off
    // again.
    if (platform::Rigidbody* b = rbBullet.get()) b->setKinematic(true);
    if (platform::Rigidbody* s = rbShell.get()) s->setKinematic(true);
    if (bulletMaterial) bulletMaterial->color = orgBulletColor;
    if (platform::Object* b = bullet.get()) {
        b->setLocalPosition(orgBulletPos);
        b->setLocalRotation(orgBulletRot);
    }
    if (platform::Object* s = shell.get()) {
        s->setLocalPosition(orgShellPos);
        s->setLocalRotation(orgShellRot);
    }
}

platform::Sequence AmmoBulletAnimation::reset() {
    // Three times, so a body still moving in this frame's step ends up standing. A cartridge that
    // fires meanwhile (a reload and a shot in one pull) is left to fly.
    const uint32_t fired = fireCount_;
    for (int i = 0; i < kResetFrames; ++i) {
        // Checked before each pass: a shot between two passes ends the reset before it can pull
        // the flying parts back.
        if (fireCount_ != fired) co_return;
        standUp();
        if (i + 1 < kResetFrames) co_await platform::nextFrame();
    }
}

void AmmoBulletAnimation::startReset() {
    // A fade or spin still running from the last shot would go on working on the standing
    // cartridge (and end by making its bullet invisible).
    stopSequence(fadeSequence_);
    stopSequence(spinSequence_);
    // The id is not kept, so a second reset may overlap the first; both write the same rest pose.
    startSequence(reset());
}

}  // namespace hud
