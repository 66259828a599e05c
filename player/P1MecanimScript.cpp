#include "player/P1MecanimScript.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "player/P1PhysicsScript.h"
#include "player/Player1Controls.h"

namespace player {

P1MecanimScript::P1MecanimScript() : Jump(platform::Animator::stringToHash("Jump")) {}

void P1MecanimScript::onCreate() {
    anim = object().getComponent<platform::Animator>();
    if (MScript) Masterscript = MScript->getComponent<match::MasterScript>();
    Player1Script = object().getComponentInParent<Player1Controls>();
    P1Physics = object().getComponentInParent<P1PhysicsScript>();
}

void P1MecanimScript::onUpdate() {
    platform::Animator* a = anim.get();
    const Player1Controls* p = Player1Script.get();
    if (a == nullptr || p == nullptr) return;
    const P1PhysicsScript* body = P1Physics.get();
    const bool grounded = body != nullptr && body->grounded;

    a->setFloat("Move", p->control);
    a->setFloat("Aimh", p->animH);
    a->setFloat("Aimv", p->animV);
    a->setInteger("Are We Aiming?", p->rweaim);
    const auto* input = engine().service<platform::InputModule>();
    // "AP1" pressed in this frame asks for a jump; shipped on the pad's A, return and space.
    if (input != nullptr && input->getButtonDown("AP1") && grounded) {
        a->setTrigger(Jump);
    } else {
        a->resetTrigger(Jump);
    }
    a->setBool("Grounded", grounded);
    a->setBool("Hitground", body != nullptr && body->hitground);
    a->setBool("HitAbove", body != nullptr && body->hitup);
    a->setBool("BodyHit", p->bodyHit);
    a->setBool("Punch1", p->punch1);
    a->setBool("Kick1", p->kick1);
    a->setBool("FaceRight", p->faceright);
    a->setBool("FaceLeft", p->faceleft);
    a->setFloat("AimMagnitude", glm::length(p->Aimmagnitude));
    a->setBool("StandingStill", p->standing);
    a->setBool("AimRight", p->aimright);
    a->setBool("AimBottomRight", p->aimbottomright);
    a->setBool("AimDown", p->aimdown);
    a->setBool("AimLeft", p->aimleft);
    a->setBool("AimBottomLeft", p->aimbottomleft);
    a->setBool("Fire", p->fire);
    a->setBool("LeftHand", p->onehandleft);
    a->setBool("ReturnR", p->returnright);
    a->setBool("RightHand", p->onehandright);
    a->setBool("ReturnL", p->returnleft);
    a->setBool("Sprint", p->sprint);
    a->setBool("SprintLeftEnd", p->stoppedsprintingleft);
    a->setBool("SprintRightEnd", p->stoppedsprintingright);
    a->setFloat("Shot", p->shot);
    a->setBool("SpecialGrabRight", p->specialGrabRight);
    a->setBool("SpecialGrabLeft", p->specialGrabLeft);
    a->setBool("Judo", p->sGJudo);
    a->setInteger("ShieldMelee", p->KumiKataStage);
    a->setBool("MeleeKill", p->meleekill);
    if (p->inMelee) {
        const platform::Object* held = p->enemyWeMeleed.get();
        const auto* enemy = held != nullptr ? held->getComponent<enemy::EnemyControls>() : nullptr;
        a->setBool("EnemyDead", enemy != nullptr && enemy->isdead);
    }
    a->setFloat("RunShotTimer", p->runshottimer);
}

}  // namespace player
