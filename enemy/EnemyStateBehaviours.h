#pragma once
// The behaviours on states of the gunman's animation controller, registered under the names the
// controller file uses.
#include "platform/anim/state_behaviour.h"

namespace enemy {

// On the killed-in-a-grab state: the held gunman dies there and is let go.
class EnemyMeleeAnimationScript : public platform::StateBehaviour {
public:
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// On the hit and stun states: no ready delay ending meanwhile may make the gunman fire.
class enemystunned : public platform::StateBehaviour {
public:
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// On the states that slow down with the hitman's focus.
class EnemyAnimator_SlowMotion : public platform::StateBehaviour {
public:
    static constexpr float kSlowSpeed = 0.36f;
    void onStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// On a gunman's state that ends the hitman's focus: every frame of it his focus is off and this
// controller plays at full speed.
class disableenemySlowmotion : public platform::StateBehaviour {
public:
    void onStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// Registers the four behaviours (again is harmless).
void registerEnemyStateBehaviours();

}  // namespace enemy
