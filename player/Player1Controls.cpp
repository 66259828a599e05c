/*
 * Sets up the player's state and drives it through one ordered update, whose steps communicate
 * through the class's public fields rather than return values. Input and focus come first, then
 * the death check, then the movement, melee and shooting steps that a dead player skips. Overrides
 * such as locks, the opening aim and test switches follow, so they have the last word over those
 * steps. Hits, named calls and one-frame pulses change the same fields from outside that sequence.
 */
#include "player/Player1Controls.h"

#include "match/MasterScript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/device/device_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "player/P1PhysicsScript.h"

namespace player {

// Refills the magazine and the focus meter but leaves Health, clips and actionPoints alone, so
// values given to them beforehand survive.
void Player1Controls::onStart() {
    Player1 = object();
    if (MScript) Masterscript = MScript->getComponent<match::MasterScript>();
    audioS = object().getComponent<platform::AudioSource>();
    P1Physics = object().getComponentInParent<P1PhysicsScript>();
    ammo = 7;
    focusMeter = 1.0f;
    if (bloodOverlay) {
        oldBloodColor = bloodOverlay->color;
        bloodOverlay->color = platform::Vec4(0.0f);
    }
    if (noAmmoSign) noAmmoSign->color.a = 0.0f;
    oldFocusColor = platform::Vec4(1.0f);
    if (fireButton) fireButton->interactable = true;
    if (actionButton) {
        actionButton->interactable = true;
        if (platform::Image* image = actionButton->image()) image->raycastTarget = true;
    }
}

void Player1Controls::onUpdate() {
    // The steps run in this fixed order; each names the concern it belongs to.
    if (swipedUp) TurnOnFocus();  // the up swipe of the previous poll, read before it is cleared
    PhoneControlsMoving();
    FocusSystem();
    FireMoveStop();
    ammoCounterTexts();
    actionPointText();
    deathCheck();
    // deathCheck has just run, so these steps are already skipped in the update that finds the
    // health used up.
    if (!isDead) {
        movementSprintAndGait();
        pinToPlane();
        runAndShootClock();
        gripStagesAndExecution();
        holdPullAndProbe();
        aimAndReticule();
        reloadAndShotRay();
        barrelAndExecutionRay();
        spendShot();
        reticuleFacingAndTurns();
        executionBodyCorrection();
    }
    // Placed after the movement steps so that it cancels what they set. Zeroing control matters as
    // well as the velocity, because P1PhysicsScript builds the next walking speed from it.
    if (actualLockMovement) {
        if (auto* body = object().getComponentInParent<platform::Rigidbody>()) body->setVelocity(platform::Vec3(0.0f));
        control = 0.0f;
    }
    // Holds the aim to the right at the start. With the default of 0.1 and frames of 0.05 seconds,
    // this lasts two updates.
    if (startGameTimer > 0.0f) {
        startGameTimer -= time().deltaTime();
        rweaim = 1;
        aimH = 1.0f;
    }
    mouseToVector();
    walkButton();
    UpgradeSystemValues();
    aimProbes();
    applyTestSwitches();
    releaseLocks();
}

// Comes late in the update, so whatever the earlier steps used up is full again when it ends.
void Player1Controls::applyTestSwitches() {
    if (GodMode) Health = 10.0f;
    if (UnlimitedFocus) {
        focusMeter = 1.0f;
        actionPoints = 3;
    }
    if (UnlimitedAmmo) {
        ammo = 7;
        clips = 2;
    }
    if (FocusOff) focusOn = false;
}

void Player1Controls::releaseLocks() {
    // Writers of lockmovement raise it every frame; only a grab keeps it across updates.
    if (lockmovement && inMelee) {
        sprint = false;
        Movement = 0.0f;
        z = 0.0f;
    } else {
        lockmovement = false;
    }
}

void Player1Controls::StopPlayerMovement() {
    Movement = 0.0f;
    sprint = false;
}

// Names are matched exactly, including case. A method that is to be called by name needs its own
// branch here; an unknown name returns false and changes nothing.
bool Player1Controls::invokeMethod(std::string_view name) {
    if (name == "EndMeleeKill") {
        EndMeleeKill();
        return true;
    }
    if (name == "StopPlayerMovement") {
        StopPlayerMovement();
        return true;
    }
    if (name == "fireshot") {
        fireshot();
        return true;
    }
    if (name == "fireend") {
        fireend();
        return true;
    }
    if (name == "addforceonlimb") {
        addforceonlimb();
        return true;
    }
    return false;
}

// The health is lowered before the event runs, so listeners read the new value. It is not clamped
// and may fall below zero, which deathCheck treats like zero.
void Player1Controls::HealthSystem(float healthHitValue_) {
    healthHitValue = healthHitValue_;
    Health -= healthHitValue;
    onHealthHit.invoke();
}

platform::Sequence Player1Controls::DoBloodFlash() {
    // Runs on the gunman that hit, and stops with the hitman.
    if (VibrationOn) {
        if (auto* device = engine().service<platform::DeviceModule>()) device->vibrate(int(vibrateForce));
    }
    for (int frame = 1; frame <= 20; ++frame) {
        if (bloodOverlay) {
            // The lower the health, the stronger the flash.
            const float alpha = 0.1f / platform::clampf(Health, 1.0f, 10.0f);
            const platform::Vec4 step(0.1f, 0.1f, 0.1f, alpha);
            bloodOverlay->color += frame <= 10 ? step : -step;
        }
        co_await platform::nextFrame();
    }
}

platform::Sequence Player1Controls::GotHitInBody() {
    bodyHit = true;
    co_await platform::nextFrame();
    bodyHit = false;
}

platform::Sequence Player1Controls::meleeoneframe() {
    doMelee = true;
    co_await platform::nextFrame();
    doMelee = false;
}

platform::Sequence Player1Controls::executeoneframe() {
    doExecute = true;
    co_await platform::nextFrame();
    doExecute = false;
}

}  // namespace player
