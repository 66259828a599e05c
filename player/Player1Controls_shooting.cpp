// Shooting, hit zones and ammunition of the hitman's controller: the trigger requests, the
// counters on screen, the reload, the shot ray and what it does to the gunman it meets, spending
// a round, the muzzle phase, the push on a killed gunman's limb and the two probes kept for the
// camera.
#include <cmath>
#include <string_view>
#include <utility>

#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "match/MasterScript.h"
#include "match/physics_layers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/device_module.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"

namespace player {

using platform::Object;
using platform::RaycastHit;
using platform::Ref;
using platform::Vec3;

namespace {

constexpr float kAimToShoot = 0.65f;  // the aim must reach this far out of the stick's centre
constexpr float kRayLength = 100.0f;
constexpr float kLongShot = 10.0f;
const uint32_t kShotMask = platform::layerBit(match::kLayerLevel) | platform::layerBit(match::kLayerEnemyParts);
const uint32_t kAimProbeMask = platform::layerBit(match::kLayerLevel) | platform::layerBit(match::kLayerEnemyBody);
const uint32_t kGunProbeMask = platform::layerBit(match::kLayerLevel);

enum class Zone { None, Limb, Body, Head, Bone };

Zone zoneOf(const Object& struck) {
    static constexpr std::string_view kLimbs[] = {"LeftUpperarm", "RightUpperarm", "LeftLowerarm", "RightLowerarm",
                                                  "LeftUpperleg", "RightUpperleg", "LeftLowerleg", "RightLowerleg"};
    for (std::string_view limb : kLimbs) {
        if (struck.compareTag(limb)) return Zone::Limb;
    }
    if (struck.compareTag("Chest") || struck.compareTag("Abdomen") || struck.compareTag("Crotch")) return Zone::Body;
    if (struck.compareTag("Head")) return Zone::Head;
    if (struck.compareTag("Bone")) return Zone::Bone;
    return Zone::None;
}

// An award: the director's score counts up by the amount, and with pop-ups on a "+n" rises in
// front of the point struck.
void awardScore(match::MasterScript* master, int amount, const Vec3& struckPoint) {
    if (master == nullptr) return;
    master->startSequence(master->AddScore(amount));
    if (master->scorePopUps) master->startSequence(master->SpawnFlyingScore(amount, struckPoint + Vec3(0.0f, 0.0f, -1.0f)));
}

void play(const Ref<platform::ParticleSystem>& effect) {
    if (platform::ParticleSystem* ps = effect.get()) ps->play();
}

void playSound(const Player1Controls& p, int clip) {
    if (platform::AudioSource* source = p.audioS.get()) source->playOneShot(p.audioclips[size_t(clip)]);
}

// A copy of an effect template at a point, facing away from the surface, optionally carried by
// what was struck.
void placeEffect(platform::Scene& scene, const Ref<Object>& effect, const Vec3& at, const Vec3& normal, Object* attachTo) {
    if (const Object* source = effect.get()) scene.instantiate(*source, at, platform::lookRotation(normal), attachTo);
}

// The body to push after a kill: the struck part's own, or, for a flattened hit box, that of the
// body part its tag stands for (a living gunman's parts are not tagged yet).
platform::Rigidbody* limbToPush(const Object& struck, const enemy::EnemyControls& gunman) {
    if (auto* body = struck.getComponent<platform::Rigidbody>()) return body;
    const std::pair<std::string_view, const Ref<Object>*> parts[] = {
        {"Head", &gunman.head},
        {"Chest", &gunman.chest},
        {"Abdomen", &gunman.chest},
        {"Crotch", &gunman.crotch},
        {"LeftUpperarm", &gunman.leftupperarm},
        {"RightUpperarm", &gunman.rightupperarm},
        {"LeftLowerarm", &gunman.leftlowerarm},
        {"RightLowerarm", &gunman.rightlowerarm},
        {"LeftUpperleg", &gunman.leftupperleg},
        {"RightUpperleg", &gunman.rightupperleg},
        {"LeftLowerleg", &gunman.leftlowerleg},
        {"RightLowerleg", &gunman.rightlowerleg},
    };
    for (const auto& [tag, part] : parts) {
        const Object* bone = part->get();
        if (bone != nullptr && struck.compareTag(tag)) return bone->getComponent<platform::Rigidbody>();
    }
    return nullptr;
}

}  // namespace

// ---- Trigger requests -----------------------------------------------------------------------------

void Player1Controls::pullTrigger(bool vibrate) {
    if (ammo > 0) {
        shot = 1.0f;
        if (vibrate && VibrationOn) {
            if (auto* device = engine().service<platform::DeviceModule>()) device->vibrate(int(vibrateForce));
        }
    } else if (clips > 0) {
        shot = 1.0f;
        doReload = true;
    } else {
        playSound(*this, 2);
        startSequence(NoAmmoIndicator());
    }
    if (Movement != 0.0f) {
        // Firing on the move slows to a walk; the stop follows when the timer runs out.
        fireMoveStop = true;
        Movement = Movement < 0.0f ? -0.7f : 0.7f;
    }
}

platform::Sequence Player1Controls::FireShotCoRo() {
    if (glm::length(Aimmagnitude) > kAimToShoot) pullTrigger(false);
    co_await platform::nextFrame();
    shot = 0.0f;
}

platform::Sequence Player1Controls::ShotOverrider() {
    co_await platform::waitRealSeconds(0.1);
    // A grab or execute button pressed meanwhile claims the touch; this path ignores the aim.
    if (!UIPressed && !lockshot) pullTrigger(true);
    UIPressed = false;
    co_await platform::nextFrame();
    shot = 0.0f;
}

// ---- Counters ---------------------------------------------------------------------------------------

void Player1Controls::ammoCounterTexts() {
    if (platform::Text* text = ammoText.get()) {
        if (ammo == 0) {
            text->text.clear();
        } else if (ammo >= 1 && ammo <= 7) {
            std::string rounds;
            for (int i = 0; i < ammo; ++i) rounds += "\u204D ";
            text->text = rounds;
        }
    }
    if (platform::Text* text = clipText.get()) {
        if (clips == 0) text->text.clear();
        if (clips == 1) text->text = " I";
        if (clips == 2) text->text = " I  I";
    }
}

// ---- Reload and the shot ray ------------------------------------------------------------------------

void Player1Controls::reloadAndShotRay() {
    // Before the round is spent, so a pull on an empty magazine reloads and fires.
    if (doReload && clips >= 1 && ammo != 7) {
        playSound(*this, 1);
        clips = platform::clampi(clips - 1, 0, 2);
        ammo = 7;
        doReload = false;
    }
    if (shot == 1.0f && wearerunning) runshottimer = std::fmax(runshottimer - time().deltaTime(), 0.0f);
    if (rweaim != 1 || glm::length(Aimmagnitude) <= kAimToShoot || actualLockAim || meleekill) return;

    auto* world = engine().service<platform::PhysicsWorld>();
    RaycastHit hit;
    if (world == nullptr || !world->raycast(AimOrigin, AimFollow, kRayLength, kShotMask, hit)) return;
    shothit = hit;
    Object* struck = hit.object.get();
    if (struck == nullptr) return;
    if (struck->layer() == match::kLayerEnemyParts) EnemyWeAimAt = struck->root();
    shotaim = lockon ? struck->position() : hit.point;
    clinghelper = struck->compareTag("Target");

    if (shot != 1.0f && !meleeshot) {
        shotbool = false;
        return;
    }
    if (shotbool) return;  // this pull has been served

    strike(hit, *struck, shotaim, false);
}

void Player1Controls::strike(const RaycastHit& hit, Object& struck, const Vec3& sparkAt, bool execution) {
    if (struck.compareTag("Target")) placeEffect(scene(), TargetSpark, sparkAt, hit.normal, nullptr);
    const Zone zone = zoneOf(struck);
    if (zone != Zone::None) {
        Object& root = struck.root();
        enemyWeHit = root;
        if (auto* gunman = root.getComponent<enemy::EnemyControls>()) {
            match::MasterScript* master = Masterscript.get();
            // The awards of a hit (5 for a limb, 15 for the body, 50 for the head) go to living
            // gunmen only; they come with the score count-up.
            if (zone == Zone::Limb) {
                gunman->limbHealth -= 1;
                startSequence(gunman->GotHitInLimb());
                placeEffect(scene(), PinkMist, hit.point, hit.normal, &struck);
                if (!gunman->isdead) awardScore(master, 5, hit.point);
                if (master != nullptr) {
                    ++master->limbShotsMade;
                    ++master->TotalLimbShotsMade;
                }
            } else if (zone == Zone::Body) {
                gunman->bodyHealth -= 1;
                startSequence(gunman->GotHitInBody());
                placeEffect(scene(), bullethole, hit.point, hit.normal, &struck);
                if (!gunman->isdead) awardScore(master, 15, hit.point);
                if (master != nullptr) {
                    ++master->bodyShotsMade;
                    ++master->TotalBodyShotsMade;
                }
            }
            // An execution kills the gunman it holds even when his grab-kill state has already
            // marked him dead; its kill is counted when the execution ends, not here.
            const bool killing = gunman->limbHealth < 1 || gunman->bodyHealth < 1 || zone == Zone::Head;
            if (killing && (execution || !gunman->isdead)) {
                const bool wasAlive = !gunman->isdead;
                if (zone == Zone::Head && wasAlive) awardScore(master, 50, hit.point);
                if (!lockdoll) {
                    if (auto* body = root.getComponent<enemy::EnemyPhysicsScript>()) body->RDKinematic = false;
                }
                savedlimb = limbToPush(struck, *gunman);
                invokeLater("addforceonlimb", 0.001f);
                gunman->isdead = true;
                if (master != nullptr && zone == Zone::Head) {
                    ++master->headshotsMade;
                    ++master->TotalHeadshotsMade;
                }
                if (master != nullptr && !execution) {
                    ++master->killsMade;
                    ++master->TotalKillsMade;
                    ++master->ENEMIES_KILLED_IN_WAVE;
                    // Counted before the wave rule: the last kill of the run starts the verdict,
                    // which stores the career totals at once.
                    if (glm::distance(object().position(), root.position()) > kLongShot) ++master->TotalLongShotsMade;
                    master->WaveSystem();
                }
                if (auto* body = root.getComponent<platform::Rigidbody>()) body->setUseGravity(false);
                if (auto* capsule = root.getComponent<platform::CapsuleCollider>()) capsule->setTrigger(true);
                placeEffect(scene(), PinkMist, hit.point, hit.normal, &struck);
            }
        }
    }
    if (struck.compareTag("Platform") || struck.compareTag("Floor")) {
        placeEffect(scene(), bullethole, hit.point, hit.normal, nullptr);
    }
}

// ---- Spending a shot and the muzzle phase -----------------------------------------------------------

void Player1Controls::spendShot() {
    if (shot != 1.0f && !meleeshot) {
        shotbool = false;
        return;
    }
    if (shotbool) return;  // one pull spends one round, however long it stays pending
    ammo = platform::clampi(ammo - 1, 0, 7);
    SingleFrameShot = true;
    invokeLater("fireshot", 0.001f);
    if (focusOn) {
        // In focus the flash comes with the shot; otherwise at the end of the muzzle phase.
        play(muzzle);
        play(Cartridge);
        play(SmokeEffectBarrel);
        play(SmokeEffectCartridge);
    }
    // The execution's score pop-up (100, 150 or 200) shows with this shot, in front of the point
    // the execution ray struck, when pop-ups are on like every other.
    static constexpr int kExecutionPopUps[] = {100, 150, 200};
    match::MasterScript* master = Masterscript.get();
    if (master != nullptr && master->scorePopUps && doScorePopMelee >= 1 && doScorePopMelee <= 3) {
        master->startSequence(
            master->SpawnFlyingScore(kExecutionPopUps[doScorePopMelee - 1], pistolhit.point + Vec3(0.0f, 0.0f, -1.0f)));
    }
    doScorePopMelee = 0;
    shotbool = true;
}

void Player1Controls::fireshot() {
    fire = true;
    invokeLater("fireend", 0.1f);
}

void Player1Controls::fireend() {
    fire = false;
    if (!focusOn) {
        play(muzzle);
        play(Cartridge);
        play(SmokeEffectBarrel);
        play(SmokeEffectCartridge);
    }
}

void Player1Controls::addforceonlimb() {
    shotForce = random().range(50.0f, 350.0f);
    platform::Rigidbody* limb = savedlimb.get();
    const float length = glm::length(AimFollow);
    if (limb == nullptr || !(length > 0.0f)) return;
    limb->addImpulse(AimFollow / length * shotForce);
}

// ---- Probes for the camera --------------------------------------------------------------------------

void Player1Controls::aimProbes() {
    auto* world = engine().service<platform::PhysicsWorld>();
    if (world == nullptr) return;
    // A miss leaves an empty record; an aim still inside the dead zone points nowhere.
    AIMhit = RaycastHit{};
    if (Aim != Vec3(0.0f)) world->raycast(AimOrigin, Aim, kRayLength, kAimProbeMask, AIMhit);
    handgunHit = RaycastHit{};
    if (const Object* marker = GunAim.get())
        world->raycast(marker->position(), marker->up(), kRayLength, kGunProbeMask, handgunHit);
}

}  // namespace player
