#include "enemy/EnemyPhysicsScript.h"

#include "enemy/EnemyControls.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

namespace enemy {

void EnemyPhysicsScript::onCreate() {
    EnemyScript = object().getComponent<EnemyControls>();
    Enemy = object();
    EnemyRB = object().getComponent<platform::Rigidbody>();
}

void EnemyPhysicsScript::onPhysicsStep() {
    platform::Rigidbody* body = EnemyRB.get();
    const EnemyControls* controls = EnemyScript.get();
    if (body == nullptr || controls == nullptr) return;
    const platform::Vec3 v = body->velocity();
    body->setVelocity(platform::Vec3(controls->control * movespeed, v.y, v.z));
}

}  // namespace enemy
