#pragma once
// The brain of one gunman: walks in toward the hitman, stops at its near or far distance, gets
// ready, keeps its aim on his chest and times its shots. The match director copies the gunman
// template into the level and sets the spawn flags; this component does the rest every frame.
#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace match {
class MasterScript;
}

namespace enemy {

class EnemyControls : public platform::ComponentOf<EnemyControls> {
public:
    // Links, found before the first frame.
    platform::Ref<match::MasterScript> master;
    platform::Ref<platform::Object> Player1;
    platform::Ref<platform::Object> playerchest;
    platform::Ref<platform::Object> Enemy;

    // Template links.
    platform::Ref<platform::Object> EnemysGun;
    platform::Ref<platform::Object> GunItem;
    platform::Ref<platform::Object> GunAim;
    platform::Ref<platform::Object> touchCollider;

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
    float p = 0.0f;
    float z = 0.0f;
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
    bool shotbool = false;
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
    float t = 0.0f;
    platform::Vec3 offsetplayer{0.0f};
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
    float limbHealth = 2.0f;
    float bodyHealth = 1.0f;
    bool isdead = false;
    bool meleeAmmoBoolSwitch = true;
};

}  // namespace enemy
