// The match director's camera work: the follow along x, the focus blur, the action-mode and
// execution placements, and the glide back home. The shake is with the wave cycle's file.
#include "match/MasterScript.h"
#include "match/twoActionCameras.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/screen_effects.h"
#include "player/Player1Controls.h"
#include "player/TimeManager.h"

namespace match {

using platform::Object;
using platform::Ref;
using platform::Vec3;

namespace {

// Far shorter than a frame: at 60 frames a second a frame lasts about 0.0167 s, over sixteen times
// this, so one smoothDamp step closes nearly the whole gap.
constexpr float kPlacementSmoothTime = 0.001f;

enum class Side { Right, Left };

// Looks up one placement of a pair. `pair` indexes `cameras` unchecked and must be 0..4. A missing
// holder or component gives an empty Ref, which moveCameraTo takes as "stay where you are".
Ref<Object> placement(const std::array<Ref<Object>, 5>& cameras, int pair, Side side) {
    const Object* holder = cameras[size_t(pair)].get();
    const auto* two = holder != nullptr ? holder->getComponent<twoActionCameras>() : nullptr;
    if (two == nullptr) return {};
    return side == Side::Right ? two->rightActionCam : two->leftActionCam;
}

}  // namespace

void MasterScript::cameraFollowBlurAndAction() {
    Object* camera = Mcamera.get();
    player::Player1Controls* player = P1Script.get();
    // Action mode and the shake place the camera themselves, so the follow stands aside for both;
    // otherwise it would overwrite their x every frame.
    if (camera != nullptr && player != nullptr && !player->doActionMode && !shakeyCamEnabled) {
        Vec3 p = camera->position();
        p.x = player->object().position().x;
        camera->setPosition(p);
    }
    // Tested apart from the follow, so the blur still tracks `focusOn` during action mode and the
    // shake. Without a player it is switched off.
    if (camera != nullptr) {
        if (auto* blur = camera->getComponent<platform::LensDistortionBlur>())
            blur->setEnabled(player != nullptr && player->focusOn);
    }
    if (player != nullptr && player->doActionMode) ActionSystem();
}

// Moves the position only; callers set the rotation afterwards through aimCamera or executionTurn.
void MasterScript::moveCameraTo(const Ref<Object>& target) {
    Object* camera = Mcamera.get();
    const Object* place = target.get();
    if (camera == nullptr || place == nullptr) return;
    // A fresh velocity every frame: the camera lands practically on the placement.
    Vec3 velocity(0.0f);
    camera->setPosition(
        platform::smoothDamp(camera->position(), place->position(), velocity, kPlacementSmoothTime, time().deltaTime()));
}

// Call it after moveCameraTo: the look direction is worked out from where the camera stands at
// that moment.
void MasterScript::aimCamera() {
    Object* camera = Mcamera.get();
    const player::Player1Controls* player = P1Script.get();
    if (camera == nullptr || player == nullptr) return;
    if (const Object* target = player->cameraLookAtTarget.get()) camera->lookAt(target->position());
}

void MasterScript::executionTurn(const Ref<Object>& target) {
    moveCameraTo(target);
    Object* camera = Mcamera.get();
    const Object* place = target.get();
    if (camera == nullptr) return;
    // Turn toward the placement for a second of real time, then keep the chest in view.
    slerp += time().unscaledDeltaTime();
    // `slerp` is both the clock and the weight, and each step starts from the rotation already
    // reached, so the turn runs ahead of linear. With frames of 0.1 s the weights 0.1 and 0.2
    // leave 0.9 x 0.8 = 0.72 of the angle, so 28% is covered after two frames.
    if (slerp < 1.0f) {
        if (place != nullptr) camera->setRotation(platform::slerp(camera->rotation(), place->rotation(), slerp));
    } else if (const player::Player1Controls* player = P1Script.get()) {
        if (const Object* chest = player->player1chest.get()) camera->lookAt(chest->position());
    }
}

// Picks the placement from the stage, the facing and the execution flags. The blocks are tested in
// turn and do not exclude each other; where two apply, the later move decides where the camera
// ends the frame.
void MasterScript::ActionSystem() {
    player::Player1Controls* player = P1Script.get();
    const int stage = player != nullptr ? player->KumiKataStage : 0;
    const bool right = player != nullptr && player->faceright;
    const bool left = player != nullptr && player->faceleft;
    const bool grabRight = player != nullptr && player->specialGrabRight;
    const bool grabLeft = player != nullptr && player->specialGrabLeft;

    if (stage != 2 && !aexecutecam && !bexecutecam) {
        if (right) moveCameraTo(placement(cameras, 0, Side::Right));
        if (left) moveCameraTo(placement(cameras, 0, Side::Left));
        aimCamera();
    }
    if (aexecutecam) {
        moveCameraTo(placement(cameras, 1, Side::Left));
        aimCamera();
    }
    if (bexecutecam) {
        moveCameraTo(placement(cameras, 1, Side::Right));
        aimCamera();
    }
    if (stage == 2 && !cexecutecam && !dexecutecam) {
        // A grab counts only together with the facing of its own side: facing right with only
        // `grabLeft` set still uses pair 2, not pair 3.
        if (right && !grabRight) moveCameraTo(placement(cameras, 2, Side::Right));
        if (left && !grabLeft) moveCameraTo(placement(cameras, 2, Side::Left));
        if (right && grabRight) moveCameraTo(placement(cameras, 3, Side::Right));
        if (left && grabLeft) moveCameraTo(placement(cameras, 3, Side::Left));
        aimCamera();
    }
    if (cexecutecam) executionTurn(placement(cameras, 4, Side::Left));
    if (dexecutecam) executionTurn(placement(cameras, 4, Side::Right));
    if (player != nullptr && player->focusMeterEmptyTick) startSequence(ResetActionSystem(Vec3(0.0f), 0.001f));
}

// Glides position and rotation home over about a second of real time, one step a frame. `speed` is
// handed to smoothDamp as its smoothing time, so a larger value is slower. `currentVelocity` lives
// in the coroutine and carries over from step to step.
platform::Sequence MasterScript::ResetActionSystem(Vec3 currentVelocity, float speed) {
    // Cleared before the glide so that cameraFollowBlurAndAction stops calling ActionSystem, which
    // would pull the camera back to a placement and advance `slerp` as well.
    if (player::Player1Controls* player = P1Script.get()) player->doActionMode = false;
    slerp = 0.0f;
    while (slerp < 1.0f) {
        // The clamp makes the last weight exactly 1 (0.95 + 0.1 becomes 1), so the final pass
        // lands on the home rotation and the loop ends.
        slerp = platform::clamp01(slerp + time().unscaledDeltaTime());
        Object* camera = Mcamera.get();
        const Object* home = cameraLoc.get();
        if (camera != nullptr && home != nullptr) {
            camera->setPosition(
                platform::smoothDamp(camera->position(), home->position(), currentVelocity, speed, time().deltaTime()));
            camera->setRotation(platform::slerp(camera->rotation(), home->rotation(), slerp));
        }
        co_await platform::nextFrame();
    }
    if (player::Player1Controls* player = P1Script.get()) {
        if (player::TimeManager* clock = player->timeManager.get()) clock->slowdownFactor = 0.25f;
    }
    // Back to zero for the next executionTurn; left at 1 it would skip the turn and look straight
    // at the chest.
    slerp = 0.0f;
    // Held until the glide is over, so SmoothFollow keeps trailing the pistol's point until then.
    ExecutecamIsOn = false;
    aexecutecam = false;
    bexecutecam = false;
    cexecutecam = false;
    dexecutecam = false;
}

}  // namespace match
