/*
 * Drives one gunman frame by frame, with onUpdate running the steps in a fixed order. The
 * horizontal distance to the hitman's chest picks the walking intent z and, through counted frame
 * delays, enemyready. Readiness lets the fire timer run, and the timer raises shot to 1 on the
 * frame it runs out. The aiming steps then turn that value into a ray, hit effects, loss of health
 * and the muzzle effects. The steps pass their results on through member fields, so moving one can
 * make it read values from the frame before.
 */
#include "enemy/EnemyControls.h"

#include <algorithm>
#include <cmath>

#include "enemy/EnemyPhysicsScript.h"
#include "match/MasterScript.h"
#include "match/physics_layers.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "player/Player1Controls.h"

namespace enemy {

using platform::Object;
using platform::RaycastHit;
using platform::Vec3;

namespace {

// Shot rays meet level geometry and the hitman's hit zones. Objects on other layers do not stop a
// bullet, so a gunman's shot passes through the enemy parts layer.
const uint32_t kShotMask = platform::layerBit(match::kLayerLevel) | platform::layerBit(match::kLayerPlayerHitZones);

bool isPlayerHitZone(const Object& o) { return o.compareTag("Head") || o.compareTag("Chest"); }

void play(const platform::Ref<platform::ParticleSystem>& effect) {
    if (platform::ParticleSystem* ps = effect.get()) ps->play();
}

}  // namespace

// ---- Set-up and the frame -------------------------------------------------------------------

void EnemyControls::onStart() {
    if (Object* director = scene().findWithTag("MasterScript")) master = director->getComponent<match::MasterScript>();
    Enemy = object();
    EnemyPhysics = object().getComponentInParent<EnemyPhysicsScript>();
    // Player1 has to be set before the next line, because playerControls() looks the controller up
    // through it.
    Player1 = scene().findWithTag("Player1");
    if (player::Player1Controls* player = playerControls()) playerchest = player->player1chest;
    starttimer = true;
}

void EnemyControls::onUpdate() {
    // Without a chest link the hitman's own object is the target. The approach and aiming methods
    // repeat this choice without a null check, so they rely on the early return here.
    Object* targetChest = playerchest ? playerchest.get() : Player1.get();
    if (targetChest == nullptr) return;  // nobody to walk to or aim at (a level without the hitman)

    placeTouchCollider();
    if (const player::Player1Controls* player = playerControls()) EnemyslowMotion = player->focusOn;
    // Only x counts, so a gunman on an upper floor directly above the hitman has distance 0. The
    // approach, stop and head box steps below all read this value.
    distance = std::fabs(object().position().x - targetChest->position().x);

    approachFromRight();
    stopCheck(isSpawnedright);
    approachFromLeft();
    stopCheck(isSpawnedleft);
    // The top entry steps come after the approach and stop checks, so while a top spawn flag is
    // set their z, Verticality and enemyready replace what those checks chose.
    topEntryWalk(isSpawnedtopright, -1.0f, 1.1f);
    topEntryWalk(isSpawnedtopleft, 1.0f, 1.075f);

    // This sets the gravity of the whole physics world, not of this body. With several gunmen in
    // the level, the last one updated decides the value.
    if (auto* world = engine().service<platform::PhysicsWorld>()) world->setGravity(Vec3(0.0f, gravity * weight, 0.0f));

    placeHitBoxes();
    if (isdead || inMelee) deadOrHeldStep();

    // A held gunman who is still alive goes through here too. He keeps aiming, but fireTiming
    // holds shot at 0 while inMelee is set.
    if (!isdead) {
        fireTiming();
        upperFloorHeadBox();
        control = walkingValue(z);
        aimAndShoot();
    }

    // Pins the gunman to z = 0, the plane his hit boxes are placed on, after everything else in
    // the frame that could move him.
    const Vec3 at = object().position();
    object().setPosition(Vec3(at.x, at.y, 0.0f));
    DisableCCIfEnemyDead();
}

// Maps the names given to invokeLater in fireshot and shotTrigger to their methods. A renamed
// method needs its string changed in both places, or the call ends in the false below.
bool EnemyControls::invokeMethod(std::string_view name) {
    if (name == "fireshot") {
        fireshot();
        return true;
    }
    if (name == "fireend") {
        fireend();
        return true;
    }
    return false;
}

void EnemyControls::EnemyReadyDelay(int delay) {
    // The wait is stored before the sequence starts, since RunReadyDelays finishes as soon as the
    // list is empty. It carries the current round, so that setOutWalking can cancel it by raising
    // readyRound_. A negative delay counts as 0.
    pendingReady_.push_back({time().frameCount() + static_cast<uint64_t>(std::max(delay, 0)), readyRound_});
    if (readyDelaysRunning_) return;
    readyDelaysRunning_ = true;
    startSequence(RunReadyDelays());
}

// Each wait counts one frame per resume, as its own sequence would: one started in frame F ends in
// frame F + delay, unless the gunman set out walking meanwhile.
platform::Sequence EnemyControls::RunReadyDelays() {
    while (!pendingReady_.empty()) {
        co_await platform::nextFrame();
        const uint64_t now = time().frameCount();
        // Waits from an older round are dropped without effect. For example, a far stop in frame
        // 200 is due in frame 300, but if the gunman walks off in frame 250 the round no longer
        // matches and enemyready stays false.
        std::erase_if(pendingReady_, [&](const PendingReady& wait) {
            if (wait.round != readyRound_) return true;
            if (wait.dueFrame > now) return false;
            enemyready = true;
            return true;
        });
    }
    readyDelaysRunning_ = false;
}

void EnemyControls::fireshot() {
    fire = true;
    invokeLater("fireend", 0.1f);
}

Vec3 EnemyControls::aimOrigin() const { return object().transformPoint(Vec3(0.0f, 3.0f, 0.0f)); }

player::Player1Controls* EnemyControls::playerControls() const {
    Object* player = Player1.get();
    return player != nullptr ? player->getComponent<player::Player1Controls>() : nullptr;
}

platform::Rigidbody* EnemyControls::ownBody() const { return object().getComponent<platform::Rigidbody>(); }

// ---- Approach and readiness -------------------------------------------------------------------

void EnemyControls::placeTouchCollider() {
    Object* touch = touchCollider.get();
    if (touch == nullptr) return;
    if (EspecialGrabRight) {
        touch->setLocalPosition(Vec3(0.0f, -0.33f, -1.89f));
        touch->setLocalRotation(platform::angleAxis(-90.0f, platform::kVecRight));
        touch->setTag("inMeleeTag");
    }
    // Checked second so that, with both set, the left placement stays.
    if (EspecialGrabLeft) {
        touch->setLocalPosition(Vec3(0.0f, -0.06f, 1.62f));
        touch->setLocalRotation(platform::angleAxis(90.0f, platform::kVecRight));
        touch->setTag("inMeleeTag");
    }
}

// A gunman at x = 12 with the chest at x = 2 has distance 10, which is over 8, so he gets side 1
// and intent -1 and walks left. Between the stop distance and 8 nothing changes z: he goes on
// walking or standing as before, which keeps him from switching back and forth at one threshold.
void EnemyControls::approachFromRight() {
    const Object* targetChest = playerchest ? playerchest.get() : Player1.get();
    if (distance > kApproachDistance && object().position().x > targetChest->position().x) setOutWalking(1, -1.0f);
}

void EnemyControls::approachFromLeft() {
    const Object* targetChest = playerchest ? playerchest.get() : Player1.get();
    if (distance > kApproachDistance && object().position().x < targetChest->position().x) setOutWalking(-1, 1.0f);
}

// Runs on each frame spent beyond the approach distance. SIDE_SPAWNED is rewritten as well, so it
// follows the side he last walked in from, and nearPartnerGone reads it in that sense.
void EnemyControls::setOutWalking(int side, float intent) {
    SIDE_SPAWNED = side;
    Verticality = 0;
    enemyready = false;
    // The ready delays of the last stop are still counting; a walking gunman stays unready.
    ++readyRound_;
    // Replaces the full freeze that stopCheck put on the body; without this he could not move
    // again.
    if (platform::Rigidbody* body = ownBody()) body->setConstraints(platform::kFreezeRotation);
    z = intent;
}

// Runs twice a frame, once per ground spawn flag, and does not look at the flag's value, so a stop
// clears both. With both distance flags set, the near rule wins below 3.5 and the far rule covers
// 3.5 up to 7.
void EnemyControls::stopCheck(bool& spawnFlagOfRun) {
    int delay = -1;
    if (shortDistanceFromPlayer && distance < kNearStop) {
        delay = kNearReadyFrames;
    } else if (longDistanceFromPlayer && distance < kFarStop) {
        delay = kFarReadyFrames;
    }
    if (delay < 0) return;
    z = 0.0f;
    if (platform::Rigidbody* body = ownBody()) body->setConstraints(platform::kFreezeAll);
    // During a hit lock no new waits are added, but earlier ones still run out and may set
    // enemyready. That is why fireTiming tests lockEnemyReady as well.
    if (!lockEnemyReady) EnemyReadyDelay(delay);
    spawnFlagOfRun = false;
}

// The top flag is not cleared here, so p keeps growing after the walk. From then on each frame
// sets z to the intent and straight back to 0, and readiness is granted again unless a hit lock is
// on.
void EnemyControls::topEntryWalk(bool spawnFlag, float zIntent, float walkSeconds) {
    if (!spawnFlag) return;
    Verticality = 2;
    enemyready = false;
    z = zIntent;
    p += time().deltaTime();
    if (p >= walkSeconds) {
        z = 0.0f;
        if (!lockEnemyReady) enemyready = true;
    }
}

// Maps the intent to fixed steps, the same on both sides: -0.7 gives -0.11 and 0.5 gives 0.05. The
// values -1, 0 and 1 that this component assigns to z give -0.25, 0 and 0.25.
float EnemyControls::walkingValue(float intent) {
    if (intent <= -1.0f) return -0.25f;
    if (intent < -0.5f) return -0.11f;
    if (intent < 0.0f) return -0.05f;
    if (intent == 0.0f) return 0.0f;  // the only row that uses `speed`, and its product is 0
    if (intent <= 0.5f) return 0.05f;
    if (intent < 1.0f) return 0.11f;
    return 0.25f;
}

// ---- Fire timing ------------------------------------------------------------------------------

bool EnemyControls::nearPartnerGone() const {
    const match::MasterScript* director = master.get();
    if (director == nullptr) return false;
    if (SIDE_SPAWNED == 1) return !director->ARRBottomRight[0];
    if (SIDE_SPAWNED == -1) return !director->ARRBottomLeft[0];
    return false;
}

// The timer falls to 0 at full speed, then climbs to randomShotTime at a rate set by the distance
// flags. With randomShotTime 0.6 it restarts at 0.5, falls for 0.5 s and, for a near gunman,
// climbs for 1.2 s, so about 1.7 s pass between shots. Losing readiness clears shot but leaves the
// timer where it was.
void EnemyControls::fireTiming() {
    if (!enemyready || lockEnemyReady || inMelee) {
        shot = 0.0f;
        return;
    }
    const float dt = time().deltaTime();
    if (!fireInc) {
        shot = 0.0f;
        firetimer -= dt;
    }
    if (firetimer <= 0.0f) {
        shot = 0.0f;
        fireInc = true;
    }
    if (fireInc) {
        if (shortDistanceFromPlayer) firetimer += dt * 0.5f;
        if (longDistanceFromPlayer) {
            firetimer += dt / 3.0f;
            // A far gunman whose near partner has fallen closes in on the rhythm of the wave.
            const bool partnerGone = nearPartnerGone();
            if (partnerGone) firetimer += dt * 0.5f;
            // The rates add up: a far gunman gains 1/3 per second, about 0.83 once his partner is
            // gone, and about 1.83 from wave 11 on.
            if (partnerGone && master && master->WAVE_COUNT > 10) firetimer += dt;
        }
    }
    if (firetimer >= randomShotTime) {
        shot = 1.0f;
        // In this method the value is the lower bound of the next randomShotTime, not health taken
        // from the hitman; that comes from damageBand.
        float damage = difficultyIncrement;
        if (match::MasterScript* director = master.get()) {
            director->enemyDamage = difficultyIncrement;
            damage = director->enemyDamage;
        }
        randomShotTime = random().range(damage, 1.0f);
        // The lower bound drops with each shot, 0.99, 0.69, 0.39 and then 0.1, so the first wait
        // is close to the longest and later ones vary more and tend to be shorter.
        difficultyIncrement = platform::clampf(difficultyIncrement - 0.3f, 0.1f, 1.0f);
        fireInc = false;
        firetimer = randomShotTime - 0.1f;
    }
}

// ---- Aiming and the shot ----------------------------------------------------------------------

void EnemyControls::aimAndShoot() {
    const float dt = time().deltaTime();
    const Vec3 origin = aimOrigin();
    // aimH, aimV and aimD still hold the previous frame's measurement; they are renewed further
    // down. The rays of this frame therefore start at the current origin but follow the last
    // frame's direction.
    const Vec3 lastMeasure(aimH, aimV, aimD);
    Aimmagnitude = lastMeasure;
    Aim = lastMeasure;

    if (!lockon) {
        AimFollow = lastMeasure;
        animH = aimH;
        animV = aimV;
    } else if (rweaim == 1 && glm::length(Aimmagnitude) > kPointBlank) {
        auto* world = engine().service<platform::PhysicsWorld>();
        RaycastHit hit;
        if (world != nullptr && world->raycast(origin, Aim, kRayLength, platform::layerBit(match::kLayerEnemyParts), hit)) {
            targethit = hit;
            targetcollider = hit.collider;
            offsetplayer = Vec3(0.0f, 3.0f, 0.0f);
            const Object* target = hit.object.get();
            const Vec3 targetAt = target != nullptr ? target->position() : hit.point;
            AimFollow = targetAt - object().position() - offsetplayer;
            // At 5 per second the blend takes 0.2 s in either direction. While it falls, AimFollow
            // keeps the last struck target, and it returns to the measured aim when t reaches 0.
            t = std::fmin(t + 5.0f * dt, 1.0f);
        } else {
            t = std::fmax(t - 5.0f * dt, 0.0f);
        }
        animH = platform::smoothStep(aimH, AimFollow.x, t);
        animV = platform::smoothStep(aimV, AimFollow.y, t);
        if (t == 0.0f) AimFollow = lastMeasure;
    }

    const Object* targetChest = playerchest ? playerchest.get() : Player1.get();
    EnemyAim = targetChest->position() - origin;
    aimH = EnemyAim.x;
    aimV = EnemyAim.y;
    aimD = EnemyAim.z;

    // Both rays must come before shotTrigger. They act on a shot while shotbool is still false,
    // and shotTrigger sets it to true, so the other order would lose the hit.
    shotRay(origin);
    gunAxisRay();
    shotTrigger();
    deadZoneAndFlags();
    if (showraycasts) drawAimRays(origin);
    standing = z > -0.001f && z < 0.001f;

    // Within the dead zone neither branch runs, so he keeps his last facing instead of flickering
    // when the hitman is almost straight above or below.
    if (aimH > deadzone) {
        faceright = true;
        faceleft = false;
    } else if (aimH < -deadzone) {
        faceright = false;
        faceleft = true;
    }

    // These flags latch: leaving the band does not clear them. With aimH 1 and aimV -0.6 aimright
    // is set, and it stays set until aimdown joins it and the check below clears the group.
    if (aimH > deadzone && aimV > -0.7f && aimV < -0.5f) aimright = true;
    if (aimH > 0.5f && aimH < 0.7f && aimV > -0.95f && aimV < -0.75f) aimbottomright = true;
    if (aimH > -0.25f && aimH < 0.25f && aimV < -deadzone) aimdown = true;
    if ((aimright && aimdown) || (aimbottomright && !aimright && !aimdown)) {
        aimright = false;
        aimbottomright = false;
        aimdown = false;
    }
    // The left group shares aimdown with the right one and is tested second, so an aimdown already
    // cleared above no longer counts here.
    if (aimH < -deadzone && aimV > -0.7f && aimV < -0.5f) aimleft = true;
    if (aimH > -0.2f && aimH < 0.0f && aimV > -1.1f && aimV < -0.9f) aimbottomleft = true;
    if ((aimleft && aimdown) || (aimbottomleft && !aimleft && !aimdown)) {
        aimleft = false;
        aimbottomleft = false;
        aimdown = false;
    }
}

// Handles aims longer than kPointBlank, while gunAxisRay handles shorter ones, so a shot is not
// resolved by both. shothit is refreshed on each cast, even when no shot is due.
void EnemyControls::shotRay(const Vec3& origin) {
    if (rweaim != 1 || glm::length(Aimmagnitude) <= kPointBlank) return;
    auto* world = engine().service<platform::PhysicsWorld>();
    if (world == nullptr || !world->raycast(origin, AimFollow, kRayLength, kShotMask, shothit)) return;
    if (shot != 1.0f || lockEnemyReady) {
        shotbool = false;
    } else if (!shotbool) {
        resolveShotOnPlayer(shothit);
    }
}

void EnemyControls::gunAxisRay() {
    if (glm::length(Aimmagnitude) >= kPointBlank) return;
    // The hitman stands right on the gun: the shot goes where the barrel points.
    animH = aimH;
    animV = aimV;
    const Object* marker = GunAim.get();
    if (marker == nullptr) return;
    AimFollow = marker->up();
    auto* world = engine().service<platform::PhysicsWorld>();
    if (world == nullptr || !world->raycast(marker->position(), AimFollow, kRayLength, kShotMask, pistolhit)) return;
    const Object* struck = pistolhit.object.get();
    // Updated on each hit of the barrel ray, not just on shots, and then picks the spark for a
    // shooting target or the bullet hole for anything else.
    clinghelper = struck != nullptr && struck->compareTag("Target");
    if (shot != 1.0f || lockEnemyReady) {
        shotbool = false;
    } else if (!shotbool) {
        placeEffect(clinghelper ? TargetSpark : bullethole, pistolhit, nullptr);
    }
}

// Starts the effects once per shot: shotbool blocks repeats while shot stays 1 and is released as
// soon as shot drops or a hit lock begins.
void EnemyControls::shotTrigger() {
    if (shot != 1.0f || lockEnemyReady) {
        shotbool = false;
        return;
    }
    if (shotbool) return;
    invokeLater("fireshot", 0.001f);
    play(muzzle);
    play(Cartridge);
    play(SmokeEffectBarrel);
    play(SmokeEffectCartridge);
    shotbool = true;
}

// Only the lower end rises with the waves. Without the suit, wave 9 draws from 1.0 to 2.0 and wave
// 10 from 1.2 to 2.0; with it, the upper end stays at 1.0.
DamageBand EnemyControls::damageBand(int wave, bool suitUnlocked) {
    if (wave < 10) return suitUnlocked ? DamageBand{0.2f, 1.0f} : DamageBand{1.0f, 2.0f};
    if (wave < 20) return suitUnlocked ? DamageBand{0.4f, 1.0f} : DamageBand{1.2f, 2.0f};
    return suitUnlocked ? DamageBand{0.6f, 1.0f} : DamageBand{1.4f, 2.0f};
}

void EnemyControls::resolveShotOnPlayer(const RaycastHit& hit) {
    Object* struck = hit.object.get();
    player::Player1Controls* player = playerControls();
    if (struck != nullptr && isPlayerHitZone(*struck) && player != nullptr) {
        if (player->suitUnlocked) {
            // Both checks read Health before this shot is taken off, and they overlap: at 2.5 the
            // hitman gets both effects, at 2 or less just PinkMist, and at 3 or more just
            // smokeEffect.
            if (player->Health < 3.0f) placeEffect(PinkMist, hit, struck);
            if (player->Health > 2.0f) placeEffect(smokeEffect, hit, struck);
        } else {
            placeEffect(PinkMist, hit, struck);
        }
        // Without a director the damage is that of the first waves.
        const int wave = master ? master->WAVE_COUNT : 1;
        const DamageBand band = damageBand(wave, player->suitUnlocked);
        player->HealthSystem(random().range(band.low, band.high));
        if (match::MasterScript* playersDirector = player->Masterscript.get()) ++playersDirector->PLAYER_GOT_HIT_AMOUNT;
        // The flash, the shake and the body jolt run on this gunman: they stop if it goes first.
        startSequence(player->DoBloodFlash());
        if (!player->doActionMode && master) {
            const Vec3 dir = object().position() - player->object().position();
            startSequence(master->ShakeyCam(1.6f, 8.0f, dir, true, true));
        }
        startSequence(player->GotHitInBody());
    }
    // Reached when the ray met something other than a head or chest zone. Holes are left on level
    // geometry alone, and they are not attached to what was struck.
    if (struck != nullptr && struck->layer() == match::kLayerLevel) placeEffect(bullethole, hit, nullptr);
}

void EnemyControls::placeEffect(const platform::Ref<Object>& effect, const RaycastHit& hit, Object* attachTo) const {
    const Object* source = effect.get();
    if (source == nullptr) return;
    scene().instantiate(*source, hit.point, platform::lookRotation(hit.normal), attachTo);
}

// Runs after the rays, so zeroing Aim affects the debug drawing of this frame and, through rweaim,
// the lock-on and shotRay of the next one.
void EnemyControls::deadZoneAndFlags() {
    if (glm::length(Aimmagnitude) < deadzone) {
        Aimmagnitude = Vec3(0.0f);
        Aim = Vec3(0.0f);
    }
    rweaim = Aim != Vec3(0.0f) ? 1 : 0;
}

void EnemyControls::drawAimRays(const Vec3& origin) const {
    const Object* marker = GunAim.get();
    // Drawn for this frame only, when pictures are drawn at all; the physics world's own ray
    // view (every cast in the world) stays off.
    auto* renderer = engine().service<platform::Renderer>();
    if (marker == nullptr || renderer == nullptr) return;
    // Green is the measured aim, red the direction shots follow, and black the barrel's own axis.
    // The green ray has no length once the dead zone has zeroed Aim.
    renderer->drawDebugRay(origin, Aim * kRayLength, platform::Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    renderer->drawDebugRay(origin, AimFollow * kRayLength, platform::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    renderer->drawDebugRay(marker->position(), marker->up() * kRayLength, platform::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace enemy
