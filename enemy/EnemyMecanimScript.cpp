/*
 * Feeds the gunman's animator from three sources: the gunman's controller, its physics component
 * and the player. The references are taken once in onCreate; onUpdate then binds the slots to the
 * animator and writes every parameter, changed or not. The animator and the controller are
 * required, and without either the frame is skipped. Physics and player are optional and are
 * replaced by false or 0 when absent. Data flows one way, as nothing here writes back to the
 * components it reads.
 */
#include "enemy/EnemyMecanimScript.h"

#include <array>
#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "platform/anim/animator.h"
#include "platform/anim/parameter_slots.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "player/Player1Controls.h"

namespace enemy {
namespace {

// The parameters set every frame, in the order of their places below.
enum Parameter : size_t {
    // The enumerators are indices into kParameters and start at 0, so a new one has to be inserted
    // at the same place in both lists.
    kMove,
    kAimh,
    kAimv,
    kAreWeAiming,
    kLimbHit,
    kBodyHit,
    kGrounded,
    kHitground,
    kHitAbove,
    kFaceRight,
    kFaceLeft,
    kAimMagnitude,
    kStandingStill,
    kAimRight,
    kAimBottomRight,
    kAimDown,
    kAimLeft,
    kAimBottomLeft,
    kFire,
    kMeleedRight,
    kMeleedLeft,
    kJudo,
    kShieldMelee,
    kMeleeKill,
    kDistance,
    kSpawnedTopRight,
    kSpawnedTopLeft,
    kJump,
    // Stays last, so that it equals the number of parameters, now 28. The header writes that size
    // out as a literal in ParameterSlots<28>, which has to change together with this list.
    kParameterCount
};
// Place decides which name a value goes to: kAreWeAiming is 3, and the fourth entry is "Are We
// Aiming?", an Int. Too many entries fail to compile, but too few do not: the array's tail would
// silently be left with empty entries.
constexpr std::array<platform::NamedParameter, kParameterCount> kParameters{{
    {"Move", platform::ParameterKind::Float},          {"Aimh", platform::ParameterKind::Float},
    {"Aimv", platform::ParameterKind::Float},          {"Are We Aiming?", platform::ParameterKind::Int},
    {"LimbHit", platform::ParameterKind::Bool},        {"BodyHit", platform::ParameterKind::Bool},
    {"Grounded", platform::ParameterKind::Bool},       {"Hitground", platform::ParameterKind::Bool},
    {"HitAbove", platform::ParameterKind::Bool},       {"FaceRight", platform::ParameterKind::Bool},
    {"FaceLeft", platform::ParameterKind::Bool},       {"AimMagnitude", platform::ParameterKind::Float},
    {"StandingStill", platform::ParameterKind::Bool},  {"AimRight", platform::ParameterKind::Bool},
    {"AimBottomRight", platform::ParameterKind::Bool}, {"AimDown", platform::ParameterKind::Bool},
    {"AimLeft", platform::ParameterKind::Bool},        {"AimBottomLeft", platform::ParameterKind::Bool},
    {"Fire", platform::ParameterKind::Bool},           {"MeleedRight", platform::ParameterKind::Bool},
    {"MeleedLeft", platform::ParameterKind::Bool},     {"Judo", platform::ParameterKind::Bool},
    {"ShieldMelee", platform::ParameterKind::Int},     {"MeleeKill", platform::ParameterKind::Bool},
    {"Distance", platform::ParameterKind::Float},      {"SpawnedTopRight", platform::ParameterKind::Bool},
    {"SpawnedTopLeft", platform::ParameterKind::Bool}, {"Jump", platform::ParameterKind::Trigger},
}};

}  // namespace

EnemyMecanimScript::EnemyMecanimScript() : slots_(kParameters) {}

void EnemyMecanimScript::onCreate() {
    anim = object().getComponent<platform::Animator>();
    // The controller and the physics component are searched for up the hierarchy, so this
    // component may sit on the gunman's root or on a model below it. The player is searched for in
    // the whole scene.
    EnemyScript = object().getComponentInParent<EnemyControls>();
    PlayerScript = scene().findObjectOfType<player::Player1Controls>();
    EnemyPhysics = object().getComponentInParent<EnemyPhysicsScript>();
}

void EnemyMecanimScript::onUpdate() {
    platform::Animator* a = anim.get();
    const EnemyControls* e = EnemyScript.get();
    if (a == nullptr || e == nullptr) return;
    // Has to precede the writes below, which name a parameter only by its slot.
    slots_.bind(*a);
    const EnemyPhysicsScript* body = EnemyPhysics.get();
    const player::Player1Controls* player = PlayerScript.get();
    // Without a physics component the gunman counts as not grounded, which also rules out the jump
    // below.
    const bool grounded = body != nullptr && body->grounded;

    slots_.set(*a, kMove, e->control);
    slots_.set(*a, kAimh, e->animH);
    slots_.set(*a, kAimv, e->animV);
    slots_.set(*a, kAreWeAiming, e->rweaim);
    const auto* input = engine().service<platform::InputModule>();
    // "AP1" pressed in this frame asks for a jump; shipped on the pad's A, return and space.
    if (input != nullptr && input->getButtonDown("AP1") && grounded) {
        slots_.set(*a, kJump, true);
    } else {
        // Jump is the table's only trigger. It is written in every frame like the others, with
        // true only in the frame of the press.
        slots_.set(*a, kJump, false);
    }
    slots_.set(*a, kLimbHit, e->weGotHitInLimb);
    slots_.set(*a, kBodyHit, e->weGotHitInBody);
    slots_.set(*a, kGrounded, grounded);
    slots_.set(*a, kHitground, body != nullptr && body->hitground);
    slots_.set(*a, kHitAbove, body != nullptr && body->hitup);
    slots_.set(*a, kFaceRight, e->faceright);
    slots_.set(*a, kFaceLeft, e->faceleft);
    // The controller holds the aim as a vector, while the animator takes one float: components of
    // 0.6 and 0.8 give 1.0.
    slots_.set(*a, kAimMagnitude, glm::length(e->Aimmagnitude));
    slots_.set(*a, kStandingStill, e->standing);
    slots_.set(*a, kAimRight, e->aimright);
    slots_.set(*a, kAimBottomRight, e->aimbottomright);
    slots_.set(*a, kAimDown, e->aimdown);
    slots_.set(*a, kAimLeft, e->aimleft);
    slots_.set(*a, kAimBottomLeft, e->aimbottomleft);
    slots_.set(*a, kFire, e->fire);
    slots_.set(*a, kMeleedRight, e->EspecialGrabRight);
    slots_.set(*a, kMeleedLeft, e->EspecialGrabLeft);
    // The hitman's grab state reaches every gunman; the controller pairs it with "Meleed…".
    slots_.set(*a, kJudo, player != nullptr && player->sGJudo);
    // This one is a number, not a flag, and 0 stands in when there is no player.
    slots_.set(*a, kShieldMelee, player != nullptr ? player->KumiKataStage : 0);
    slots_.set(*a, kMeleeKill, player != nullptr && player->meleekill);
    slots_.set(*a, kDistance, e->distance);
    slots_.set(*a, kSpawnedTopRight, e->isSpawnedtopright);
    slots_.set(*a, kSpawnedTopLeft, e->isSpawnedtopleft);
}

}  // namespace enemy
