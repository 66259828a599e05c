#pragma once
// Animation-state behaviours on the states that end an execution: on leaving them the
// execution cameras of the match director switch off (stage 1 and stage 2 respectively).
#include "platform/anim/state_behaviour.h"

namespace match {

class MasterScript;

class CameraBackToNormal : public platform::StateBehaviour {
public:
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

class CameraBackToNormal2 : public platform::StateBehaviour {
public:
    void onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& state, int layer) override;
};

// The director reached from an animated object of the hitman: its root's controller, that
// controller's MScript object, the MasterScript on it. Null when any link is missing.
MasterScript* directorOfAnimated(platform::Animator& animator);

// Registers both behaviours under their names (again is harmless).
void registerCameraStateBehaviours();

}  // namespace match
