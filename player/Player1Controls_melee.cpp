// Melee of the hitman's controller: the grab and execute buttons, the grab stages and the
// execution request with its awards, the held gunman pulled beside him, the close-range probe
// that blocks the way and starts a grab, the barrel turned to the held head with the execution
// ray, and the correction that brings his root under his hips at the end of a stage-1 execution.
#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "match/physics_layers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/Player1Controls.h"

namespace player {

using platform::Object;
using platform::RaycastHit;
using platform::Vec3;

namespace {

const uint32_t kProbeMask = platform::layerBit(match::kLayerEnemyBody);
const uint32_t kExecutionMask = platform::layerBit(match::kLayerLevel) | platform::layerBit(match::kLayerEnemyParts);

constexpr float kProbeReach = 2.0f;   // the probe finds a gunman this far from its origin
constexpr float kProbeHeight = 2.0f;  // above his feet, raised by the vertical stick
constexpr float kProbeStickRaise = 1.4f;
constexpr float kBlockDistance = 1.0f;  // nearer than this a gunman blocks the way
constexpr float kMoveDeadband = 0.02f;  // the probe turns with the movement beyond this
constexpr float kHoldDistance = 1.65f;  // the held gunman stands this far beside him
constexpr float kPullSmoothing = 0.05f;
constexpr float kExecutionRay = 100.0f;
constexpr float kHipsRecordedUntil = 0.73f;    // of the execution's second; then the root follows
constexpr float kCorrectionRate = 3.7037036f;  // reaches 1 over the last 0.27 s

enemy::EnemyControls* gunmanOn(const platform::Ref<Object>& root) {
    const Object* o = root.get();
    return o != nullptr ? o->getComponent<enemy::EnemyControls>() : nullptr;
}

}  // namespace

// ---- Buttons -----------------------------------------------------------------------------------------

void Player1Controls::domelee() {
    vibrate();
    UIPressed = true;  // the touch that pressed it is not also a two-finger shot
    startSequence(meleeoneframe());
}

void Player1Controls::doexecute() {
    vibrate();
    UIPressed = true;
    startSequence(executeoneframe());
}

// ---- Grab stages and the execution request --------------------------------------------------------------

void Player1Controls::gripStagesAndExecution() {
    sGJudo = sGSelection == 1;
    if (KumiKataStage != 1 && KumiKataStage != 2) return;
    // Once an execution is under way its stage and awards are settled: a second pulse during it
    // neither throws nor scores again.
    if (meleekill) return;
    if (KumiKataStage == 1 && doMelee) {
        KumiKataStage = 2;
        doMelee = false;
    }
    if (!doExecute) return;
    doExecute = false;
    meleekill = true;
    match::MasterScript* master = Masterscript.get();
    if (master != nullptr) {
        master->startSequence(master->AddScore(100));
        if (master->scorePopUps) doScorePopMelee = 1;
        if (doActionMode) {
            // Started in the same frame, the larger count-up shares the base: 150 or 200 in all.
            const bool throwing = KumiKataStage == 2;
            if (specialGrabLeft) (throwing ? master->cexecutecam : master->aexecutecam) = true;
            if (specialGrabRight) (throwing ? master->dexecutecam : master->bexecutecam) = true;
            master->ExecutecamIsOn = true;
            master->startSequence(master->AddScore(throwing ? 200 : 150));
            if (master->scorePopUps) doScorePopMelee = throwing ? 3 : 2;
        }
    }
    specialGrabRight = false;
    specialGrabLeft = false;
}

// ---- The held gunman and the close-range probe -----------------------------------------------------------

void Player1Controls::holdPullAndProbe() {
    enemy::EnemyControls* held = gunmanOn(enemyWeMeleed);
    // A held gunman who died otherwise is let go at once.
    if (inMelee && !meleekill && held != nullptr && held->isdead) {
        held->inMelee = false;
        inMelee = false;
        specialGrabRight = false;
        specialGrabLeft = false;
        KumiKataStage = 0;
    }

    Object* heldRoot = enemyWeMeleed.get();
    if (heldRoot != nullptr && (specialGrabRight || specialGrabLeft)) {
        const float side = specialGrabRight ? kHoldDistance : -kHoldDistance;
        Vec3 velocity(0.0f);  // from rest every frame: a quick, damped pull
        const Vec3 goal(object().position().x + side, 0.0f, 0.0f);
        heldRoot->setPosition(platform::smoothDamp(heldRoot->position(), goal, velocity, kPullSmoothing, time().deltaTime()));
    }

    if (z > kMoveDeadband) interactDir = 1;
    if (z < -kMoveDeadband) interactDir = -1;
    Interact = Vec3(2.0f * float(interactDir), 0.0f, 0.0f);
    interhit = RaycastHit{};
    auto* world = engine().service<platform::PhysicsWorld>();
    const Vec3 origin = object().transformPoint(Vec3(0.0f, y * kProbeStickRaise + kProbeHeight, 0.0f));
    // Until he has first moved the probe points nowhere.
    const bool found = world != nullptr && interactDir != 0 &&
                       world->raycast(origin, glm::normalize(Interact), kProbeReach, kProbeMask, interhit);
    Object* struck = found ? interhit.object.get() : nullptr;
    if (struck == nullptr) {
        lockMoveRight = false;
        lockMoveLeft = false;
    } else {
        Object& root = struck->root();
        if (glm::distance(object().position(), root.position()) < kBlockDistance) {
            Movement = 0.0f;
            sprint = false;
            lockMoveRight = interactDir >= 1;
            lockMoveLeft = interactDir < 0;
        } else {
            lockMoveRight = false;
            lockMoveLeft = false;
        }
        enemy::EnemyControls* gunman = root.getComponent<enemy::EnemyControls>();
        if (doMelee && gunman != nullptr && !gunman->isdead && !enemyWeMeleed && struck->compareTag("Enemy")) {
            enemyWeMeleed = root;
            inMelee = true;
            gunman->enemyready = false;
            gunman->inMelee = true;
            if (auto* body = root.getComponent<platform::Rigidbody>()) {
                body->setUseGravity(false);
                body->setConstraints(platform::kFreezeAll);
            }
            if (auto* capsule = root.getComponent<platform::CapsuleCollider>()) capsule->setTrigger(true);
            sprint = false;
            Movement = 0.0f;
            if (root.position().x > object().position().x) {
                specialGrabRight = true;
                gunman->EspecialGrabRight = true;
            } else {
                specialGrabLeft = true;
                gunman->EspecialGrabLeft = true;
            }
            doMelee = false;
        }
    }

    // The reference to a dead gunman no longer held is dropped.
    held = gunmanOn(enemyWeMeleed);
    if (enemyWeMeleed && !inMelee && held != nullptr && held->isdead) enemyWeMeleed = {};
}

// ---- The barrel and the execution ray ---------------------------------------------------------------------

void Player1Controls::barrelAndExecutionRay() {
    const Object* marker = GunAim.get();
    if (marker == nullptr) return;
    if (!meleeshot) GunAimFollow = marker->up();
    if (const enemy::EnemyControls* held = gunmanOn(enemyWeMeleed)) {
        // The barrel points at the held gunman's head.
        const Object* head = held->head.get();
        if (const auto* collider = head != nullptr ? head->getComponent<platform::Collider>() : nullptr) {
            GunAimFollow = collider->bounds().center() - marker->position();
        }
    }
    if (!meleekill) return;
    if (glm::length(Aimmagnitude) > deadzone) {
        animH = aimH;
        animV = aimV;
    }
    AimFollow = marker->up();
    auto* world = engine().service<platform::PhysicsWorld>();
    RaycastHit hit;
    if (world == nullptr || GunAimFollow == Vec3(0.0f) ||
        !world->raycast(marker->position(), glm::normalize(GunAimFollow), kExecutionRay, kExecutionMask, hit)) {
        return;
    }
    pistolhit = hit;
    Object* struck = hit.object.get();
    if (struck == nullptr) return;
    clinghelper = struck->compareTag("Target");
    if (shot != 1.0f && !meleeshot) {
        shotbool = false;
        return;
    }
    if (shotbool) return;
    strike(hit, *struck, hit.point, true);
}

// ---- Body correction ------------------------------------------------------------------------------------

void Player1Controls::executionBodyCorrection() {
    bodytime = 1.0f;
    if (KumiKataStage != 1 || !meleekill) {
        bodytimer = 0.0f;
        correctiontimer = 0.0f;
        return;
    }
    lockmovement = true;
    if (bodytimer < 1.0f) {
        bodytimer += time().deltaTime();
        const Object* hips = RootHips.get();
        if (bodytimer < kHipsRecordedUntil) {
            if (hips != nullptr) positionofroot = hips->position().x;
        } else {
            offsetpositionofroot = positionofroot;
            correctiontimer += time().deltaTime() * kCorrectionRate;
            Vec3 p = object().position();
            p.x = platform::lerp(p.x, offsetpositionofroot, platform::clampf(correctiontimer, 0.0f, 1.0f));
            object().setPosition(p);
        }
    }
    if (bodytimer >= bodytime) {
        bodytimer = 0.0f;
        correctiontimer = 0.0f;
    }
}

}  // namespace player
