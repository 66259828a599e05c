#include "player/P1PhysicsScript.h"

#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"
#include "player/Player1Controls.h"

namespace player {

void P1PhysicsScript::onCreate() {
    PlayerScript = object().getComponent<Player1Controls>();
    Player1RB = object().getComponent<platform::Rigidbody>();
    if (MScript) Masterscript = MScript->getComponent<match::MasterScript>();
    Player = object();
    ragdollbodies.clear();
    if (ROOT) {
        for (platform::Rigidbody* body : ROOT->getComponentsInChildren<platform::Rigidbody>(true))
            ragdollbodies.emplace_back(body);
    }
}

void P1PhysicsScript::onStart() {
    for (const auto& body : ragdollbodies) {
        if (body) body->setInterpolate(true);
    }
}

platform::Animator* P1PhysicsScript::animator() const { return object().getComponentInChildren<platform::Animator>(); }

platform::Ragdoll* P1PhysicsScript::ragdoll() {
    platform::Object* root = ROOT.get();
    if (root == nullptr) return nullptr;
    // The search skips bones switched off; so does the one found, should that happen.
    if (platform::Ragdoll* found = ragdoll_.get();
        found != nullptr && ragdollRoot_.get() == root && found->object().activeInHierarchy()) {
        return found;
    }
    ragdollRoot_ = ROOT;
    ragdoll_ = root->getComponentInChildren<platform::Ragdoll>();
    return ragdoll_.get();
}

void P1PhysicsScript::onUpdate() {
    // Only changes are passed on: the bodies and the animation keep their state otherwise.
    if (platform::Ragdoll* ragdoll = this->ragdoll(); ragdoll != nullptr && ragdoll->isKinematic() != RDKinematic) {
        ragdoll->setKinematic(RDKinematic);
    }
    for (const auto& body : ragdollbodies) {
        if (body && body->isKinematic() != RDKinematic) body->setKinematic(RDKinematic);
    }
    if (platform::Animator* anim = animator(); anim != nullptr && anim->enabled() != RDKinematic) {
        anim->setEnabled(RDKinematic);
    }
}

void P1PhysicsScript::onPhysicsStep() {
    platform::Rigidbody* body = Player1RB.get();
    const Player1Controls* controls = PlayerScript.get();
    if (body == nullptr || controls == nullptr) return;
    const platform::Vec3 v = body->velocity();
    // Fallen as a ragdoll, the body no longer walks: the speed command of his last step would
    // carry it (and the camera that follows it) away from where he lies.
    const float walk = RDKinematic ? controls->control * movespeed : 0.0f;
    body->setVelocity(platform::Vec3(walk, v.y, v.z));
}

}  // namespace player
