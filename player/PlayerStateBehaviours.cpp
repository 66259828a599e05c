/*
 * Lets the hitman's animation steer his controller: as animator states start, play and end, the
 * callbacks write locks, clocks and shot flags into Player1Controls, whose own methods act on
 * them. What must last between calls lives mostly in that controller; three behaviours also keep a
 * clock of their own, which they zero on entry. An execution runs through several callbacks:
 * GoToStage2 takes the grip, MeleeAnimationScript raises and drops the shot that spendShot serves,
 * and its exit frees the hitman and counts the kill. The last function ties each class to a name.
 */
#include "player/PlayerStateBehaviours.h"

#include "enemy/EnemyControls.h"
#include "hud/LaserLineScript.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "player/P1PhysicsScript.h"
#include "player/Player1Controls.h"

namespace player {

namespace {

// These three lookups differ in where the search starts, and each can come back null, so callers
// test the result before they write to it.
Player1Controls* onObject(platform::Animator& animator) { return animator.object().getComponent<Player1Controls>(); }
Player1Controls* onRoot(platform::Animator& animator) { return animator.object().root().getComponent<Player1Controls>(); }
Player1Controls* inChildren(platform::Animator& animator) { return animator.object().getComponentInChildren<Player1Controls>(); }

float frameTime(platform::Animator& animator) { return animator.time().deltaTime(); }

}  // namespace

// ---- Clocks and locks ------------------------------------------------------------------------------------

void ResetShotTimer::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = onObject(animator)) p->enablerunshottimer = true;
}

void ResetShotTimer::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    Player1Controls* p = onObject(animator);
    // fire is true from fireshot until fireend 0.1 s later, so the clock is held at zero for that
    // whole phase. Outside it, reloadAndShotRay counts the same clock down while a shot is pending
    // on the run.
    if (p != nullptr && p->fire) p->runshottimer = 0.0f;
}

void ResetVariables::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = onObject(animator)) p->l = p->r = 0.0f;
}

void ResetVariables::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // Written again on every update, so a value set elsewhere between two updates does not build
    // up while the state plays.
    if (Player1Controls* p = onObject(animator)) p->l = p->r = 0.0f;
}

void LockMoveAimShoot::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = onObject(animator)) p->lockmovement = true;
}

void LockMoveAimShoot::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = onObject(animator)) p->lockmovement = true;
}

namespace {
// Accepts null, so both callbacks can pass their lookup straight in. The stun's own locks,
// actualLockAim and actualLockMovement, are left alone: a stunned hitman still gets no shot ray
// from reloadAndShotRay.
void holdAndFreeAim(Player1Controls* p) {
    if (p == nullptr) return;
    p->lockmovement = true;
    p->lockaim = false;
    p->lockshot = false;
}
}  // namespace

void unlockmoveaimshoot::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    holdAndFreeAim(onObject(animator));
}

void unlockmoveaimshoot::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    holdAndFreeAim(onObject(animator));
}

void resetActualLocks::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // Unlike the exit of Stuned, this clears both locks whatever KumiKataStage is.
    if (Player1Controls* p = onRoot(animator)) p->actualLockAim = p->actualLockMovement = false;
}

void Stuned::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    Player1Controls* p = onRoot(animator);
    // actualLockAim makes reloadAndShotRay return before it casts its ray, so an ordinary pull
    // strikes nothing during a stun. At any stage but 0 the locks belong to the grip and are not
    // touched here.
    if (p != nullptr && p->KumiKataStage == 0) p->actualLockMovement = p->actualLockAim = true;
}

void Stuned::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) {
    // Repeats the entry step, so a lock dropped elsewhere comes back on the next update, and a
    // grip let go during the stun starts to freeze him.
    onStateEnter(animator, state, layer);
}

void Stuned::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    Player1Controls* p = onRoot(animator);
    if (p != nullptr && p->KumiKataStage == 0) p->actualLockMovement = p->actualLockAim = false;
}

// ---- Slow motion -------------------------------------------------------------------------------------

void disableSlowmoBehaviour::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // With focusOn cleared, followFocus also picks full speed from here on, and fireend plays the
    // muzzle effects that spendShot would have played in focus.
    if (Player1Controls* p = onObject(animator)) p->focusOn = false;
    animator.setSpeed(1.0f);
}

namespace {
// Runs on every update, so focus that starts or ends halfway through a state changes the speed at
// once. Without a controller the speed is 1.
void followFocus(platform::Animator& animator) {
    const Player1Controls* p = onObject(animator);
    animator.setSpeed(p != nullptr && p->focusOn ? Animator_SlowMotion::kFocusSpeed : 1.0f);
}
}  // namespace

void Animator_SlowMotion::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void Animator_SlowMotion::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    followFocus(animator);
}

void Animator_SlowMotion::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // The speed is set on the animator, not on this one state, so a quarter speed left behind
    // would slow whatever plays next.
    animator.setSpeed(1.0f);
}

// ---- Aim, laser and capsule ------------------------------------------------------------------------------

void StepRightBotEnd::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = inChildren(animator)) {
        p->aimright = p->aimbottomright = p->aimdown = p->aimleft = p->aimbottomleft = false;
    }
}

void UseLaserAimFollow::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // The hitman is found on the root; his laser sight follows the aim while this state plays.
    if (Player1Controls* p = onRoot(animator)) {
        if (hud::LaserLineScript* sight = p->laser.get()) sight->useAimFollow = true;
    }
}

void UseLaserAimFollow::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (Player1Controls* p = onRoot(animator)) {
        // The flag lives on the sight and would outlast the state if it were not cleared here.
        if (hud::LaserLineScript* sight = p->laser.get()) sight->useAimFollow = false;
    }
}

namespace {
// The capsule keeps its foot on the ground whatever its height: its centre is half its height up.
void setCapsuleHeight(platform::Animator& animator, float height) {
    auto* capsule = animator.object().getComponentInParent<platform::CapsuleCollider>();
    // ColliderSize asks for the short height on every update; the exact comparison skips the
    // writes once the height is set. It works because the same constants are passed each time.
    if (capsule == nullptr || capsule->height() == height) return;
    capsule->setHeight(height);
    platform::Vec3 c = capsule->center();
    // Height and centre must change together: 1.7 puts the centre at 0.85, and 3.670564 puts it at
    // 1.835282. The centre's x and z are kept.
    c.y = height * 0.5f;
    capsule->setCenter(c);
}
}  // namespace

void ColliderSize::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int) {
    const auto* physics = animator.object().getComponentInParent<P1PhysicsScript>();
    // Landing during the state does not bring the full height back; that waits for the exit.
    if (physics != nullptr && state.loop && !physics->hitground) setCapsuleHeight(animator, kShortHeight);
}

void ColliderSize::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    setCapsuleHeight(animator, kFullHeight);
}

// ---- Body catch-up and the hip spin ----------------------------------------------------------------------

void TransitionBody::onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    timer = 0.0f;
    const Player1Controls* p = onObject(animator);
    const platform::Object* hips = p != nullptr ? p->RootHips.get() : nullptr;
    // The target is read once, because the hips may move with the body that is being shifted.
    // Without hips the target is the body's own x, so it stays where it is.
    positionofroot = hips != nullptr ? hips->position().x : animator.object().position().x;
}

void TransitionBody::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (timer >= 5.0f) return;
    timer += frameTime(animator);
    platform::Object& body = animator.object();
    platform::Vec3 at = body.position();
    // Each step starts from the current x, not the x at entry, so the gap closes faster and
    // faster. With frames of 0.1 s, a body at 0 and a target of 1, x goes to 0.1, then 0.28, and
    // from one second on it sits exactly on the target. It is held there until the timer reaches
    // 5. Height and depth are not changed.
    at.x = platform::lerp(at.x, positionofroot, platform::clampf(timer, 0.0f, 1.0f));
    body.setPosition(at);
}

void TransitionBody::onStateExit(platform::Animator&, const platform::AnimatorStateInfo&, int) { timer = 0.0f; }

void InverseTransitionRotationLeftHandAimWalk::onStateEnter(platform::Animator&, const platform::AnimatorStateInfo&, int) {
    t = 0.0f;
}

void InverseTransitionRotationLeftHandAimWalk::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo&,
                                                             int layer) {
    li = layer;
    t += frameTime(animator);
    Player1Controls* p = onObject(animator);
    // In the first 0.1 s a transition may still be the blend into this state, so it is ignored.
    // Once set, the flag stays up until the exit clears it.
    if (p != nullptr && t >= 0.1f && !p->standing && p->wearewalking && animator.isInTransition(li)) {
        p->ReverseTransitionRotationLefthand = true;
    }
}

void InverseTransitionRotationLeftHandAimWalk::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&,
                                                           int) {
    t = 0.0f;
    if (Player1Controls* p = onObject(animator)) p->ReverseTransitionRotationLefthand = false;
}

// ---- The execution ---------------------------------------------------------------------------------------

namespace {
// Returns a pointer into the static table, or null for a state that is not listed; such a state
// fires no shot.
const MeleeAnimationScript::Timing* executionTiming(const platform::AnimatorStateInfo& state) {
    for (const MeleeAnimationScript::Timing& timing : MeleeAnimationScript::kExecutions) {
        if (state.isName(timing.state)) return &timing;
    }
    return nullptr;
}
}  // namespace

void MeleeAnimationScript::onStateEnter(platform::Animator&, const platform::AnimatorStateInfo&, int) { timer = 0.0f; }

void MeleeAnimationScript::onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int) {
    Player1Controls* p = onObject(animator);
    if (p == nullptr) return;
    // Set before the timing is looked up, so it holds on every update of the state, even after the
    // shot. reloadAndShotRay casts no ray at any other value.
    p->rweaim = 1;
    const Timing* timing = executionTiming(state);
    // The -1 mark is needed because meleeshot is false again after the shot; a clock still running
    // past shotOn would fire a second time.
    if (timing == nullptr || timer == -1.0f) return;
    timer += frameTime(animator);
    // With shotOn 0.32, shotOff 0.35 and frames of 0.1 s, the clock reads 0.4 when the shot goes
    // on, already past both times. The return below keeps it on until the next update, at 0.5.
    if (!p->meleeshot) {
        if (timer < timing->shotOn) return;
        // The shot goes on in one update and off in a later one, so the hitman's update always
        // sees it, however long a frame was.
        p->meleeshot = true;
        // While this is set, strike leaves the gunman's RDKinematic as it is when it kills him. It
        // stays set until the state is left.
        p->lockdoll = true;
        p->shot = 1.0f;
        p->xneg = false;
        p->xpos = false;
        return;
    }
    // Both shot and meleeshot have to drop, since spendShot clears shotbool only when neither is
    // up; otherwise the next pull would spend no round.
    if (timer >= timing->shotOff) {
        p->meleeshot = false;
        p->aimH = timing->aimAfter;
        p->animH = timing->aimAfter;
        p->shot = 0.0f;
        timer = -1.0f;
    }
}

void MeleeAnimationScript::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    Player1Controls* p = onObject(animator);
    if (p == nullptr) return;
    // The hitman is released before the held gunman is looked up, so he gets his aim and shot back
    // even when there is nobody to count. Clearing the shot flags here also covers a state left
    // before shotOff.
    p->lockaim = false;
    p->inMelee = false;
    p->aimH = 0.0f;
    timer = 0.0f;
    p->lockdoll = false;
    p->lockshot = false;
    p->meleekill = false;
    p->meleeshot = false;
    p->KumiKataStage = 0;
    p->shot = 0.0f;
    // The kill of an execution is counted here, once, for the gunman it held.
    const platform::Object* heldRoot = p->enemyWeMeleed.get();
    auto* held = heldRoot != nullptr ? heldRoot->getComponent<enemy::EnemyControls>() : nullptr;
    if (held == nullptr) return;
    // Marks him dead even if the shot missed him. strike skips the kill counters for an execution,
    // so the additions below do not count him twice.
    held->isdead = true;
    if (match::MasterScript* master = p->Masterscript.get()) {
        ++master->executionsMade;
        ++master->TotalExecutionsMade;
        ++master->killsMade;
        ++master->TotalKillsMade;
        ++master->ENEMIES_KILLED_IN_WAVE;
        // Comes after the counters, because the last kill of the run starts the verdict, which
        // stores the career totals at once.
        master->WaveSystem();
    }
}

void GoToStage2::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    // Only a grab that still holds someone takes the grip: a gunman who died during the grab
    // leaves nothing to execute.
    Player1Controls* p = animator.scene().findObjectOfType<Player1Controls>();
    // From stage 1 on, Stuned leaves the hitman's locks alone, until the exit of
    // MeleeAnimationScript sets the stage back to 0.
    if (p != nullptr && p->inMelee) p->KumiKataStage = 1;
}

// A new behaviour needs its own line here, and the string must match the controller file letter
// for letter, odd spellings such as Stuned included.
void registerPlayerStateBehaviours() {
    using platform::registerStateBehaviour;
    registerStateBehaviour<ResetShotTimer>("ResetShotTimer");
    registerStateBehaviour<ResetVariables>("ResetVariables");
    registerStateBehaviour<LockMoveAimShoot>("LockMoveAimShoot");
    registerStateBehaviour<unlockmoveaimshoot>("unlockmoveaimshoot");
    registerStateBehaviour<resetActualLocks>("resetActualLocks");
    registerStateBehaviour<Stuned>("Stuned");
    registerStateBehaviour<disableSlowmoBehaviour>("disableSlowmoBehaviour");
    registerStateBehaviour<Animator_SlowMotion>("Animator_SlowMotion");
    registerStateBehaviour<StepRightBotEnd>("StepRightBotEnd");
    registerStateBehaviour<UseLaserAimFollow>("UseLaserAimFollow");
    registerStateBehaviour<ColliderSize>("ColliderSize");
    registerStateBehaviour<TransitionBody>("TransitionBody");
    registerStateBehaviour<InverseTransitionRotationLeftHandAimWalk>("InverseTransitionRotationLeftHandAimWalk");
    registerStateBehaviour<MeleeAnimationScript>("MeleeAnimationScript");
    registerStateBehaviour<GoToStage2>("GoToStage2");
}

}  // namespace player
