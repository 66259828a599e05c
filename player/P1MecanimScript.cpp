/*
 * Carries the player's state one way, from Player1Controls and P1PhysicsScript into the Animator,
 * and decides almost nothing itself. onCreate looks up the components, and onUpdate then writes
 * the parameters through slots_, which pairs each enum place with a named entry of the table.
 * Besides copying, it works out the jump request from input and ground contact, the length of the
 * aim vector, and whether the enemy held in a melee is dead.
 */
#include "player/P1MecanimScript.h"

#include <array>
#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/anim/parameter_slots.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "player/P1PhysicsScript.h"
#include "player/Player1Controls.h"

namespace player {
namespace {

// The parameters set every frame, in the order of their places below.
enum Parameter : size_t {
    kMove,
    kAimh,
    kAimv,
    kAreWeAiming,
    kGrounded,
    kHitground,
    kHitAbove,
    kBodyHit,
    kPunch1,
    kKick1,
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
    kLeftHand,
    kReturnR,
    kRightHand,
    kReturnL,
    kSprint,
    kSprintLeftEnd,
    kSprintRightEnd,
    kShot,
    kSpecialGrabRight,
    kSpecialGrabLeft,
    kJudo,
    kShieldMelee,
    kMeleeKill,
    kEnemyDead,
    kRunShotTimer,
    kJump,
    // Comes to 36, the size the header gives slots_. A new parameter needs an enum place, a table
    // entry at the same position and a larger size there.
    kParameterCount
};
// An entry's position is its only link to the enum, so swapping two rows would send a value to the
// wrong parameter without a compile error wherever the kinds agree. The kind should match the type
// passed to set: KumiKataStage is an int, shot is a float.
constexpr std::array<platform::NamedParameter, kParameterCount> kParameters{{
    {"Move", platform::ParameterKind::Float},
    {"Aimh", platform::ParameterKind::Float},
    {"Aimv", platform::ParameterKind::Float},
    {"Are We Aiming?", platform::ParameterKind::Int},
    {"Grounded", platform::ParameterKind::Bool},
    {"Hitground", platform::ParameterKind::Bool},
    {"HitAbove", platform::ParameterKind::Bool},
    {"BodyHit", platform::ParameterKind::Bool},
    {"Punch1", platform::ParameterKind::Bool},
    {"Kick1", platform::ParameterKind::Bool},
    {"FaceRight", platform::ParameterKind::Bool},
    {"FaceLeft", platform::ParameterKind::Bool},
    {"AimMagnitude", platform::ParameterKind::Float},
    {"StandingStill", platform::ParameterKind::Bool},
    {"AimRight", platform::ParameterKind::Bool},
    {"AimBottomRight", platform::ParameterKind::Bool},
    {"AimDown", platform::ParameterKind::Bool},
    {"AimLeft", platform::ParameterKind::Bool},
    {"AimBottomLeft", platform::ParameterKind::Bool},
    {"Fire", platform::ParameterKind::Bool},
    {"LeftHand", platform::ParameterKind::Bool},
    {"ReturnR", platform::ParameterKind::Bool},
    {"RightHand", platform::ParameterKind::Bool},
    {"ReturnL", platform::ParameterKind::Bool},
    {"Sprint", platform::ParameterKind::Bool},
    {"SprintLeftEnd", platform::ParameterKind::Bool},
    {"SprintRightEnd", platform::ParameterKind::Bool},
    {"Shot", platform::ParameterKind::Float},
    {"SpecialGrabRight", platform::ParameterKind::Bool},
    {"SpecialGrabLeft", platform::ParameterKind::Bool},
    {"Judo", platform::ParameterKind::Bool},
    {"ShieldMelee", platform::ParameterKind::Int},
    {"MeleeKill", platform::ParameterKind::Bool},
    {"EnemyDead", platform::ParameterKind::Bool},
    {"RunShotTimer", platform::ParameterKind::Float},
    {"Jump", platform::ParameterKind::Trigger},
}};

}  // namespace

P1MecanimScript::P1MecanimScript() : slots_(kParameters) {}

// The animator sits on this object, while the controller and physics script are searched for
// through its parents. MScript may be left unset, in which case Masterscript stays empty.
void P1MecanimScript::onCreate() {
    anim = object().getComponent<platform::Animator>();
    if (MScript) Masterscript = MScript->getComponent<match::MasterScript>();
    Player1Script = object().getComponentInParent<Player1Controls>();
    P1Physics = object().getComponentInParent<P1PhysicsScript>();
}

void P1MecanimScript::onUpdate() {
    platform::Animator* a = anim.get();
    const Player1Controls* p = Player1Script.get();
    // Without an animator or a controller the whole frame is skipped. A missing physics script is
    // tolerated instead: its three flags are then written as false.
    if (a == nullptr || p == nullptr) return;
    // Must come before the first set, since the slots are looked up in this animator.
    slots_.bind(*a);
    const P1PhysicsScript* body = P1Physics.get();
    const bool grounded = body != nullptr && body->grounded;

    slots_.set(*a, kMove, p->control);
    // The animation gets animH and animV, which are fields separate from aimH and aimV.
    slots_.set(*a, kAimh, p->animH);
    slots_.set(*a, kAimv, p->animV);
    slots_.set(*a, kAreWeAiming, p->rweaim);
    const auto* input = engine().service<platform::InputModule>();
    // "AP1" pressed in this frame asks for a jump; shipped on the pad's A, return and space.
    if (input != nullptr && input->getButtonDown("AP1") && grounded) {
        slots_.set(*a, kJump, true);
    } else {
        // A press in the air also ends here, so it is not stored up to become a jump on landing.
        slots_.set(*a, kJump, false);
    }
    slots_.set(*a, kGrounded, grounded);
    slots_.set(*a, kHitground, body != nullptr && body->hitground);
    slots_.set(*a, kHitAbove, body != nullptr && body->hitup);
    slots_.set(*a, kBodyHit, p->bodyHit);
    slots_.set(*a, kPunch1, p->punch1);
    slots_.set(*a, kKick1, p->kick1);
    slots_.set(*a, kFaceRight, p->faceright);
    slots_.set(*a, kFaceLeft, p->faceleft);
    // The controller holds a vector but the parameter is one float: (0.6, 0.8, 0) is written as
    // 1.0.
    slots_.set(*a, kAimMagnitude, glm::length(p->Aimmagnitude));
    slots_.set(*a, kStandingStill, p->standing);
    slots_.set(*a, kAimRight, p->aimright);
    slots_.set(*a, kAimBottomRight, p->aimbottomright);
    slots_.set(*a, kAimDown, p->aimdown);
    slots_.set(*a, kAimLeft, p->aimleft);
    slots_.set(*a, kAimBottomLeft, p->aimbottomleft);
    slots_.set(*a, kFire, p->fire);
    slots_.set(*a, kLeftHand, p->onehandleft);
    slots_.set(*a, kReturnR, p->returnright);
    slots_.set(*a, kRightHand, p->onehandright);
    slots_.set(*a, kReturnL, p->returnleft);
    slots_.set(*a, kSprint, p->sprint);
    slots_.set(*a, kSprintLeftEnd, p->stoppedsprintingleft);
    slots_.set(*a, kSprintRightEnd, p->stoppedsprintingright);
    slots_.set(*a, kShot, p->shot);
    slots_.set(*a, kSpecialGrabRight, p->specialGrabRight);
    slots_.set(*a, kSpecialGrabLeft, p->specialGrabLeft);
    slots_.set(*a, kJudo, p->sGJudo);
    slots_.set(*a, kShieldMelee, p->KumiKataStage);
    slots_.set(*a, kMeleeKill, p->meleekill);
    // EnemyDead is written only during a melee, so afterwards this code leaves it at its last
    // value. An empty handle, or an object without EnemyControls, counts as not dead.
    if (p->inMelee) {
        const platform::Object* held = p->enemyWeMeleed.get();
        const auto* enemy = held != nullptr ? held->getComponent<enemy::EnemyControls>() : nullptr;
        slots_.set(*a, kEnemyDead, enemy != nullptr && enemy->isdead);
    }
    slots_.set(*a, kRunShotTimer, p->runshottimer);
}

}  // namespace player
