/*
 * Lets animation states act on the game: while a state plays, its behaviour writes flags on the
 * gunman's controller, or on the player, or sets the animator's speed. Nothing is stored in the
 * behaviours themselves; each callback finds its target anew from the animator it is given, and a
 * missing controller is tolerated.
 */
#include "enemy/EnemyStateBehaviours.h"

#include "enemy/EnemyControls.h"
#include "platform/anim/animator.h"
#include "player/Player1Controls.h"

namespace enemy {

namespace {

EnemyControls* onAnimatedObject(platform::Animator& animator) { return animator.object().getComponent<EnemyControls>(); }

// Starts from the top of the hierarchy, so it also works for an animator on a child object, where
// onAnimatedObject would find no controller.
EnemyControls* onRoot(platform::Animator& animator) { return animator.object().root().getComponent<EnemyControls>(); }

// Reads the flag anew at each call, so focus that begins or ends in the middle of a state changes
// the speed at the next update.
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
    // Setting the flag on entry is not enough, since other code may raise it while the state
    // lasts; this lowers it again at each update.
    if (EnemyControls* e = onRoot(animator)) e->enemyready = false;
}

void enemystunned::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // The value from before the state is not remembered: leaving makes the gunman ready in either
    // case.
    if (EnemyControls* e = onRoot(animator)) e->enemyready = true;
}

void EnemyAnimator_SlowMotion::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void EnemyAnimator_SlowMotion::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void EnemyAnimator_SlowMotion::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // The speed belongs to the animator, not to the state, so without this the slow playback would
    // carry over into the states that follow.
    animator.setSpeed(1.0f);
}

void disableenemySlowmotion::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    const EnemyControls* e = onAnimatedObject(animator);
    const platform::Object* hitman = e != nullptr ? e->Player1.get() : nullptr;
    if (auto* p = hitman != nullptr ? hitman->getComponent<player::Player1Controls>() : nullptr) p->focusOn = false;
    // Runs even if no player was found, so the speed returns to normal in either case.
    animator.setSpeed(1.0f);
}

void registerEnemyStateBehaviours() {
    platform::registerStateBehaviour<disableenemySlowmotion>("disableenemySlowmotion");
    platform::registerStateBehaviour<EnemyMeleeAnimationScript>("EnemyMeleeAnimationScript");
    platform::registerStateBehaviour<enemystunned>("enemystunned");
    platform::registerStateBehaviour<EnemyAnimator_SlowMotion>("EnemyAnimator_SlowMotion");
}

}  // namespace enemy
