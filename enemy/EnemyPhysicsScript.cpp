/*
 * Moves the gunman's rigid body in the physics step and switches its skeleton between animation
 * and ragdoll in the frame update. Both work on what onCreate gathered, and RDKinematic alone
 * decides which of the two the skeleton follows.
 */
#include "enemy/EnemyPhysicsScript.h"

#include "enemy/EnemyControls.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace enemy {

namespace {

// Walks the hierarchy depth first, parent before children. Every object is listed as a bone, but
// only those with a rigid body are added to bodies, so the two lists do not share indices.
void gatherUnder(platform::Object& bone, std::vector<platform::Ref<platform::Rigidbody>>& bodies,
                 std::vector<platform::Ref<platform::Object>>& bones) {
    bones.emplace_back(bone);
    if (auto* body = bone.getComponent<platform::Rigidbody>()) bodies.emplace_back(body);
    for (platform::Object* child : bone.children()) gatherUnder(*child, bodies, bones);
}

}  // namespace

void EnemyPhysicsScript::onCreate() {
    EnemyScript = object().getComponent<EnemyControls>();
    Enemy = object();
    EnemyRB = object().getComponent<platform::Rigidbody>();
    // gatherUnder only appends, so entries already in the lists would otherwise remain beside the
    // new ones.
    ragdollbodies.clear();
    boneTransforms.clear();
    if (platform::Object* root = ROOT.get()) gatherUnder(*root, ragdollbodies, boneTransforms);
}

void EnemyPhysicsScript::onUpdate() {
    // Both setters ignore unchanged values, so holding the state every frame costs little.
    if (auto* animator = object().getComponent<platform::Animator>()) animator->setEnabled(RDKinematic);
    for (const platform::Ref<platform::Rigidbody>& part : ragdollbodies) {
        platform::Rigidbody* body = part.get();
        if (body == nullptr) continue;
        body->setKinematic(RDKinematic);
        if (!RDKinematic) body->setMass(kRagdollPartMass);
    }
}

void EnemyPhysicsScript::onPhysicsStep() {
    platform::Rigidbody* body = EnemyRB.get();
    const EnemyControls* controls = EnemyScript.get();
    if (body == nullptr || controls == nullptr) return;
    const platform::Vec3 v = body->velocity();
    // Only x is replaced, so falling speed survives. A control of 0 stops the walk at once.
    body->setVelocity(platform::Vec3(controls->control * movespeed, v.y, v.z));
}

}  // namespace enemy
