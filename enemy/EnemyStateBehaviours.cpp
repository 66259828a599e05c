#include "enemy/EnemyStateBehaviours.h"

#include "enemy/EnemyControls.h"
#include "platform/anim/animator.h"

namespace enemy {

namespace {

EnemyControls* onAnimatedObject(platform::Animator& animator) {
    return animator.object().getComponent<EnemyControls>();
}

EnemyControls* onRoot(platform::Animator& animator) { return animator.object().root().getComponent<EnemyControls>(); }

void followFocus(platform::Animator& animator) {
    const EnemyControls* e = onAnimatedObject(animator);
    const bool slowed = e != nullptr && e->EnemyslowMotion;
    animator.setSpeed(slowed ? EnemyAnimator_SlowMotion::kSlowSpeed : 1.0f);
}

}  // namespace

void EnemyMeleeAnimationScript::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (EnemyControls* e = onAnimatedObject(animator)) {
        e->isdead = true;
        e->inMelee = false;
    }
}

void enemystunned::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (EnemyControls* e = onRoot(animator)) e->enemyready = false;
}

void enemystunned::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (EnemyControls* e = onRoot(animator)) e->enemyready = false;
}

void enemystunned::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (EnemyControls* e = onRoot(animator)) e->enemyready = true;
}

void EnemyAnimator_SlowMotion::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void EnemyAnimator_SlowMotion::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void EnemyAnimator_SlowMotion::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    animator.setSpeed(1.0f);
}

void registerEnemyStateBehaviours() {
    platform::registerStateBehaviour<EnemyMeleeAnimationScript>("EnemyMeleeAnimationScript");
    platform::registerStateBehaviour<enemystunned>("enemystunned");
    platform::registerStateBehaviour<EnemyAnimator_SlowMotion>("EnemyAnimator_SlowMotion");
}

}  // namespace enemy
