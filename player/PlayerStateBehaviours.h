#pragma once
// The behaviours on states of the hitman's animation controller, registered under the names the
// controller file uses. Each finds the hitman's controller from the animated object (on it, on
// its root, in its children or parents, or the one in the scene) and sets a few of its fields:
// while a clip plays he may not move, may not aim, is stunned, ends his focus, or fires the
// execution's shot.
#include "platform/anim/state_behaviour.h"

namespace player {

// Starts the run-and-shoot clock; zeroes it while the muzzle phase lasts.
class ResetShotTimer : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Clears the clocks of the one-handed turns.
class ResetVariables : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Keeps him in place every frame of its state (the controller drops the lock after each update).
class LockMoveAimShoot : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Keeps him in place while it frees his aim and the two-finger shot.
class unlockmoveaimshoot : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Frees him from a stun on entering its state.
class resetActualLocks : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// A stun freezes him only while he holds no grip.
class Stuned : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Ends his focus every frame of its state and plays it at full speed.
class disableSlowmoBehaviour : public platform::StateBehaviour {
public:
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Plays its state at a quarter speed while he is in focus, on top of the world's slow motion.
class Animator_SlowMotion : public platform::StateBehaviour {
public:
    static constexpr float kFocusSpeed = 0.25f;
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Clears the five aim-direction flags.
class StepRightBotEnd : public platform::StateBehaviour {
public:
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Holds the laser sight on the aim while its state plays. The hitman gets his laser sight's
// component with the laser itself; until then the behaviour has no laser to steer.
class UseLaserAimFollow : public platform::StateBehaviour {
public:
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// A short capsule while a looping state plays off the ground; the full one on leaving it.
class ColliderSize : public platform::StateBehaviour {
public:
    static constexpr float kShortHeight = 1.7f;
    static constexpr float kFullHeight = 3.670564f;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// The body catches up with the hips: over a second it moves to where the hips were at entry.
class TransitionBody : public platform::StateBehaviour {
public:
    float timer = 0.0f;
    float positionofroot = 0.0f;
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// A left-hand aiming walk that blends away reverses: the hips spin once round.
class InverseTransitionRotationLeftHandAimWalk : public platform::StateBehaviour {
public:
    float t = 0.0f;
    int li = 0;
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// On the four execution states: fires the execution's shot at its time, and on leaving the
// state ends the execution with the held gunman dead and counted.
class MeleeAnimationScript : public platform::StateBehaviour {
public:
    struct Timing {
        const char* state;
        float shotOn;
        float shotOff;
        float aimAfter;
    };
    static constexpr Timing kExecutions[] = {
        {"Melee.P1JudoKillRight", 0.32f, 0.35f, -1.0f},
        {"Melee.P1JudoKillLeft", 0.32f, 0.35f, 1.0f},
        {"Melee.P2JudoKillRight", 0.25f, 0.30f, 1.0f},
        {"Melee.P2JudoKillLeft", 0.25f, 0.30f, -1.0f},
    };
    float timer = 0.0f;  // -1 once this state's shot has been fired
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// On the grab state: when the grab has played, the grip is taken (stage 1).
class GoToStage2 : public platform::StateBehaviour {
public:
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Registers every behaviour above (again is harmless).
void registerPlayerStateBehaviours();

}  // namespace player
