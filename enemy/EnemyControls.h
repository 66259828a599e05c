#pragma once
// The brain of one gunman: walks in toward the hitman, stops at its near or far distance, gets
// ready, keeps its aim on his chest and times its shots. The match director copies the gunman
// template into the level and sets the spawn flags; this component does the rest every frame.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace platform {
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace platform
namespace match {
class MasterScript;
}
namespace player {
class Player1Controls;
}

namespace enemy {

class EnemyPhysicsScript;

// The range a shot's damage is drawn from, by wave and by the hitman's suit.
struct DamageBand {
    float low = 0.0f;
    float high = 0.0f;
};

class EnemyControls : public platform::ComponentOf<EnemyControls> {
public:
    // Below this aim length the hitman stands right on the gun: shots follow the barrel instead.
    static constexpr float kPointBlank = 0.65f;
    // Beyond this horizontal distance a gunman walks (again) toward the hitman.
    static constexpr float kApproachDistance = 8.0f;
    static constexpr float kNearStop = 3.5f;
    static constexpr float kFarStop = 7.0f;
    static constexpr int kNearReadyFrames = 15;
    static constexpr int kFarReadyFrames = 100;
    static constexpr float kRayLength = 100.0f;
    // A dead gunman's body stays this long (counted while nobody holds it).
    static constexpr float kRemoveAfterDeath = 3.0f;
    // Seconds a hit keeps the gunman from getting ready or firing.
    static constexpr float kHitLockSeconds = 0.8f;

    // Links, found before the first frame.
    platform::Ref<match::MasterScript> master;
    platform::Ref<platform::Object> Player1;
    platform::Ref<platform::Object> playerchest;
    platform::Ref<platform::Object> Enemy;
    platform::Ref<EnemyPhysicsScript> EnemyPhysics;

    // Template links.
    platform::Ref<platform::Object> EnemysGun;
    platform::Ref<platform::Object> GunItem;
    platform::Ref<platform::Object> GunAim;
    platform::Ref<platform::Object> touchCollider;
    // Played in place on every shot; each may be absent.
    platform::Ref<platform::ParticleSystem> muzzle;
    platform::Ref<platform::ParticleSystem> Cartridge;
    platform::Ref<platform::ParticleSystem> SmokeEffectBarrel;
    platform::Ref<platform::ParticleSystem> SmokeEffectCartridge;
    // Copied at hit points: scenery, shooting targets, the hitman, the hitman's armoured suit.
    platform::Ref<platform::Object> bullethole;
    platform::Ref<platform::Object> TargetSpark;
    platform::Ref<platform::Object> PinkMist;
    platform::Ref<platform::Object> smokeEffect;
    // Body parts (bones with their colliders; the forearms' capsules switch on at death or grab).
    platform::Ref<platform::Object> head;
    platform::Ref<platform::Object> chest;
    platform::Ref<platform::Object> crotch;
    platform::Ref<platform::Object> leftupperarm;
    platform::Ref<platform::Object> rightupperarm;
    platform::Ref<platform::Object> leftlowerarm;
    platform::Ref<platform::Object> rightlowerarm;
    platform::Ref<platform::Object> leftupperleg;
    platform::Ref<platform::Object> rightupperleg;
    platform::Ref<platform::Object> leftlowerleg;
    platform::Ref<platform::Object> rightlowerleg;
    // The flattened hit boxes the hitman's shots meet while the gunman lives.
    platform::Ref<platform::Object> headC;
    platform::Ref<platform::Object> chestC;
    platform::Ref<platform::Object> crotchC;
    platform::Ref<platform::Object> upperlegC;
    platform::Ref<platform::Object> lowerlegC;
    float betweenupperlegs = 0.0f;
    float betweenlowerlegs = 0.0f;

    // Spawn and approach.
    bool isSpawnedright = false;
    bool isSpawnedleft = false;
    bool isSpawnedtopright = false;
    bool isSpawnedtopleft = false;
    bool shortDistanceFromPlayer = false;
    bool longDistanceFromPlayer = false;
    int SIDE_SPAWNED = 0;
    int Verticality = 0;
    float distance = 0.0f;
    float p = 0.0f;  // seconds walked since a top spawn; the entry walk ends at 1.1 (right) or 1.075 (left)
    float z = 0.0f;  // walking intent: -1 (to the left), 0 (stand) or 1 (to the right)
    float control = 0.0f;
    float gravity = -9.81f;
    float weight = 1.0f;
    float speed = 1.2f;

    // Readiness and fire timing.
    bool enemyready = false;
    bool lockEnemyReady = false;
    float firetimer = 0.0f;
    bool fireInc = false;
    float randomShotTime = 0.0f;
    float difficultyIncrement = 0.99f;
    float shot = 0.0f;
    bool shotbool = false;  // the shot of this shot-1 frame has been fired
    bool fire = false;

    // Aiming.
    float aimH = 0.0f;
    float aimV = 0.0f;
    float aimD = 0.0f;
    platform::Vec3 EnemyAim{0.0f};
    platform::Vec3 Aim{0.0f};
    platform::Vec3 Aimmagnitude{0.0f};
    platform::Vec3 AimFollow{0.0f};
    float animH = 0.0f;
    float animV = 0.0f;
    int rweaim = 0;
    float deadzone = 0.15f;
    bool lockon = false;
    float t = 0.0f;  // lock-on blend of the animation's aim toward the struck part, 0..1; moves 5 per second
    platform::Vec3 offsetplayer{0.0f};
    platform::Ref<platform::Collider> targetcollider;
    platform::RaycastHit targethit;
    platform::RaycastHit shothit;
    platform::RaycastHit pistolhit;
    bool clinghelper = false;
    bool standing = false;
    bool faceright = false;
    bool faceleft = false;
    bool aimright = false;
    bool aimbottomright = false;
    bool aimdown = false;
    bool aimleft = false;
    bool aimbottomleft = false;
    bool showraycasts = false;

    // Melee and slow motion.
    bool EspecialGrabLeft = false;
    bool EspecialGrabRight = false;
    bool inMelee = false;
    int EsGStage = 0;
    bool EnemyslowMotion = false;

    // Damage (the hit model).
    int limbHealth = 2;
    int bodyHealth = 1;
    bool isdead = false;
    bool weGotHitInLimb = false;
    bool weGotHitInBody = false;
    bool meleeAmmoBoolSwitch = true;
    float d = 0.0f;  // seconds since death, while not held
    bool starttimer = false;

    void onStart() override;
    void onUpdate() override;
    bool invokeMethod(std::string_view name) override;

    // Waits `delay` frames, then makes the gunman ready. A stopped gunman starts up to two every
    // frame, so the waits are kept as due frames that one sequence per gunman works through: the
    // flag is set on the same frames as by one sequence per wait, at a fraction of the cost.
    void EnemyReadyDelay(int delay);
    // The "Fire" look of a shot: on now, off 0.1 s later.
    void fireshot();
    void fireend() { fire = false; }

    // Hit reactions (EnemyDamage.cpp): the hit flag for one frame, then 0.8 s of readiness lock.
    // Started by the hitman's shot, on the hitman's controller.
    platform::Sequence GotHitInLimb();
    platform::Sequence GotHitInBody();
    // A dead or held gunman no longer stands in anybody's way.
    void DisableCCIfEnemyDead();

    // The world point shots leave from: 3 units above the gunman's origin, in its own frame.
    platform::Vec3 aimOrigin() const;

    // The walking value for a walking intent (by value, not only by sign).
    static float walkingValue(float intent);
    // Waves 10 and 20 take the band of the waves after them.
    static DamageBand damageBand(int wave, bool suitUnlocked);

private:
    player::Player1Controls* playerControls() const;
    platform::Rigidbody* ownBody() const;
    void placeTouchCollider();
    void approachFromRight();
    void approachFromLeft();
    void stopCheck(bool& spawnFlagOfRun);
    void topEntryWalk(bool spawnFlag, float zIntent, float walkSeconds);
    void fireTiming();
    void aimAndShoot();
    void shotRay(const platform::Vec3& origin);
    void gunAxisRay();
    void shotTrigger();
    void resolveShotOnPlayer(const platform::RaycastHit& hit);
    void deadZoneAndFlags();
    void drawAimRays(const platform::Vec3& origin) const;
    void placeEffect(const platform::Ref<platform::Object>& effect, const platform::RaycastHit& hit,
                     platform::Object* attachTo) const;
    bool nearPartnerGone() const;
    void setOutWalking(int side, float intent);
    // Damage model (EnemyDamage.cpp).
    void placeHitBoxes();
    void upperFloorHeadBox();
    void deadOrHeldStep();
    void dropGun();
    void giveAmmoForGrab();
    platform::Sequence hitReaction(bool EnemyControls::*flag);

    // Ready delays started before the gunman last set out walking may not make it ready.
    int readyRound_ = 0;
    struct PendingReady {
        uint64_t dueFrame;
        int round;
    };
    std::vector<PendingReady> pendingReady_;
    bool readyDelaysRunning_ = false;
    platform::Sequence RunReadyDelays();
    // The body parts' colliders, kept once found (EnemyDamage.cpp): the hit boxes and the dead
    // body ask for the same ones every frame, and finding one casts every component of the bone.
    platform::Collider* partCollider(size_t part, const platform::Ref<platform::Object>& bone);
    std::array<platform::Ref<platform::Collider>, 9> partColliders_;
    std::array<platform::Ref<platform::CapsuleCollider>, 2> forearmCapsules_;
};

}  // namespace enemy
