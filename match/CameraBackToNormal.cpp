/*
 * Clears the director's execution-camera flags when an animator leaves one of two kinds of state.
 * Both handlers reach the director through directorOfAnimated and do nothing when it returns null.
 */
#include "match/CameraBackToNormal.h"

#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "player/Player1Controls.h"

namespace match {

MasterScript* directorOfAnimated(platform::Animator& animator) {
    // Looks on the root because the animator may sit on a child object, below the one that carries
    // the controls.
    auto* player = animator.object().root().getComponent<player::Player1Controls>();
    if (player == nullptr) return nullptr;
    platform::Object* holder = player->MScript.get();
    return holder != nullptr ? holder->getComponent<MasterScript>() : nullptr;
}

void CameraBackToNormal::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (MasterScript* master = directorOfAnimated(animator)) {
        master->aexecutecam = false;
        master->bexecutecam = false;
        master->ExecutecamIsOn = false;
    }
}

void CameraBackToNormal2::onStateExit(platform::Animator& animator, const platform::AnimatorStateInfo&, int) {
    if (MasterScript* master = directorOfAnimated(animator)) {
        master->cexecutecam = false;
        master->dexecutecam = false;
        master->ExecutecamIsOn = false;
        // Only this handler also zeroes slerp; CameraBackToNormal leaves it as it was.
        master->slerp = 0.0f;
    }
}

void registerCameraStateBehaviours() {
    platform::registerStateBehaviour<CameraBackToNormal>("CameraBackToNormal");
    platform::registerStateBehaviour<CameraBackToNormal2>("CameraBackToNormal2");
}

}  // namespace match
