#include "enemy/EnemyMecanimScript.h"

#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "player/Player1Controls.h"

namespace enemy {

EnemyMecanimScript::EnemyMecanimScript() : Jump(platform::Animator::stringToHash("Jump")) {}

void EnemyMecanimScript::onCreate() {
    anim = object().getComponent<platform::Animator>();
    EnemyScript = object().getComponentInParent<EnemyControls>();
    PlayerScript = scene().findObjectOfType<player::Player1Controls>();
    EnemyPhysics = object().getComponentInParent<EnemyPhysicsScript>();
}

void EnemyMecanimScript::onUpdate() {
    platform::Animator* a = anim.get();
    const EnemyControls* e = EnemyScript.get();
    if (a == nullptr || e == nullptr) return;
    const EnemyPhysicsScript* body = EnemyPhysics.get();
    const player::Player1Controls* player = PlayerScript.get();
    const bool grounded = body != nullptr && body->grounded;

    a->setFloat("Move", e->control);
    a->setFloat("Aimh", e->animH);
    a->setFloat("Aimv", e->animV);
    a->setInteger("Are We Aiming?", e->rweaim);
    const auto* input = engine().service<platform::InputModule>();
    // "AP1" pressed in this frame asks for a jump; shipped on the pad's A, return and space.
    if (input != nullptr && input->getButtonDown("AP1") && grounded) {
        a->setTrigger(Jump);
    } else {
        a->resetTrigger(Jump);
    }
    a->setBool("LimbHit", e->weGotHitInLimb);
    a->setBool("BodyHit", e->weGotHitInBody);
    a->setBool("Grounded", grounded);
    a->setBool("Hitground", body != nullptr && body->hitground);
    a->setBool("HitAbove", body != nullptr && body->hitup);
    a->setBool("FaceRight", e->faceright);
    a->setBool("FaceLeft", e->faceleft);
    a->setFloat("AimMagnitude", glm::length(e->Aimmagnitude));
    a->setBool("StandingStill", e->standing);
    a->setBool("AimRight", e->aimright);
    a->setBool("AimBottomRight", e->aimbottomright);
    a->setBool("AimDown", e->aimdown);
    a->setBool("AimLeft", e->aimleft);
    a->setBool("AimBottomLeft", e->aimbottomleft);
    a->setBool("Fire", e->fire);
    a->setBool("MeleedRight", e->EspecialGrabRight);
    a->setBool("MeleedLeft", e->EspecialGrabLeft);
    // The hitman's grab state reaches every gunman; the controller pairs it with "Meleed…".
    a->setBool("Judo", player != nullptr && player->sGJudo);
    a->setInteger("ShieldMelee", player != nullptr ? player->KumiKataStage : 0);
    a->setBool("MeleeKill", player != nullptr && player->meleekill);
    a->setFloat("Distance", e->distance);
    a->setBool("SpawnedTopRight", e->isSpawnedtopright);
    a->setBool("SpawnedTopLeft", e->isSpawnedtopleft);
}

}  // namespace enemy
