// Touch and keyboard input of the hitman's controller: swipes on the right half of the screen
// walk, run, stop, grab and execute; the joystick aims; named buttons sprint and walk.
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_module.h"
#include "player/Player1Controls.h"

namespace player {

using platform::InputModule;
using platform::Touch;
using platform::TouchPhase;

namespace {

// A horizontal swipe shorter than this walks, a longer one sprints (screen widths).
constexpr float kLongSwipe = 0.15f;
constexpr float kWalkMove = 0.7f;
constexpr float kSprintMove = 1.0f;

}  // namespace

void Player1Controls::vibrate() {
    if (!VibrationOn) return;
    if (auto* device = engine().service<platform::DeviceModule>()) device->vibrate(int(vibrateForce));
}

void Player1Controls::PhoneControlsMoving() {
    swipedRight = swipedLeft = longSwipedRight = longSwipedLeft = swipedUp = swipedDown = false;
    const InputModule* input = engine().service<InputModule>();
    if (input == nullptr) return;
    const int width = input->screenWidth();
    if (width <= 0) return;
    // Both axes in screen widths, so a swipe's length means the same in every direction.
    const float w = float(width);
    const float middle = float(width / 2);
    const float now = float(time().time());

    for (const Touch& touch : input->touches()) {
        const bool rightHalf = touch.position.x > middle;
        if (touch.phase == TouchPhase::Began && rightHalf) {
            startPos = touch.position / w;
            startTime = now;
        }
        if (touch.phase == TouchPhase::Ended && rightHalf) {
            // A held touch or a tap ends the whole poll: later touches and the arrow keys wait.
            if (now - startTime > MAX_SWIPE_TIME) return;
            const platform::Vec2 swipe = touch.position / w - startPos;
            if (glm::length(swipe) < MIN_SWIPE_DISTANCE) return;
            if (std::fabs(swipe.x) > std::fabs(swipe.y)) {
                const float dx = swipe.x;
                if (dx > 0.0f && dx < kLongSwipe) swipedRight = true;
                if (dx < 0.0f && dx > -kLongSwipe) swipedLeft = true;
                if (dx > kLongSwipe) longSwipedRight = true;
                if (dx < -kLongSwipe) longSwipedLeft = true;
                if (swipedRight || swipedLeft || longSwipedRight || longSwipedLeft) {
                    vibrate();
                    startSequence(meleeoneframe());
                }
            } else if (swipe.y > 0.0f) {
                swipedUp = true;
            } else {
                swipedDown = true;
            }
        }
        applySwipesToMovement();
    }

    if (debugWithArrowKeys) {
        // Flags only: the movement for this frame has been applied above.
        if (input->getKeyDown("down")) swipedDown = true;
        if (input->getKeyDown("up")) swipedUp = true;
        if (input->getKeyDown("right")) swipedRight = true;
        if (input->getKeyDown("left")) swipedLeft = true;
    }
}

void Player1Controls::applySwipesToMovement() {
    if (KumiKataStage == 0) {
        if (swipedRight && !lockMoveRight) {
            Movement = kWalkMove;
            sprint = false;
        }
        if (swipedLeft && !lockMoveLeft) {
            Movement = -kWalkMove;
            sprint = false;
        }
        if (longSwipedRight && !lockMoveRight) {
            Movement = kSprintMove;
            sprint = true;
        }
        if (longSwipedLeft && !lockMoveLeft) {
            Movement = -kSprintMove;
            sprint = true;
        }
        if (swipedDown) {
            Movement = 0.0f;
            sprint = false;
            vibrate();
        }
    } else if (swipedDown) {
        vibrate();
        startSequence(executeoneframe());
    }
}

void Player1Controls::PhoneControlsShooting() {
    const InputModule* input = engine().service<InputModule>();
    if (input == nullptr || input->touchCount() != 2) return;
    if (swipedRight || swipedLeft || longSwipedRight || longSwipedLeft || swipedUp || swipedDown) return;
    for (const Touch& touch : input->touches()) {
        if (touch.phase == TouchPhase::Ended) startSequence(ShotOverrider());
    }
}

void Player1Controls::FireButton() {
    vibrate();
    startSequence(FireShotCoRo());
}

void Player1Controls::FireMoveStop() {
    if (!fireMoveStop) return;
    timer -= time().deltaTime();
    if (timer < 0.0f) {
        Movement = 0.0f;
        timer = 1.0f;
        fireMoveStop = false;
    }
}

void Player1Controls::joystickAim() {
    const platform::OnScreenJoystick* stick = joystickL.get();
    const InputModule* input = engine().service<InputModule>();
    if (stick == nullptr || input == nullptr) return;
    // A finger (or the mouse) on the screen drives the stick, or a gamepad's left stick does.
    if (input->touchCount() == 0 && input->padCount() == 0) return;
    if (stick->horizontal() != 0.0f || stick->vertical() != 0.0f) {
        aimH = stick->horizontal() * 4.0f;
        aimV = stick->vertical();
    }
    // Released, the stick leaves the last aim as it was.
}

void Player1Controls::mouseToVector() {
    auto* ui = engine().service<platform::UiModule>();
    if (ui == nullptr) return;
    // Buttons, as shipped: "AP1" the pad's A, return and space; "BP1" the pad's B and backspace;
    // "Cancel" the pad's B and escape.
    ui->setSubmitButton("AP1");
    if (controller == 0) ui->setCancelButton("BP1");
    if (controller == 1 || controller == 2) ui->setCancelButton("Cancel");
}

void Player1Controls::walkButton() {
    const InputModule* input = engine().service<InputModule>();
    // "Ctrl": a button held to walk instead of run; shipped on the left shoulder and both ctrl keys.
    if (input == nullptr || !input->getButton("Ctrl") || sprint) return;
    if (z > 0.0f) control = 0.05f;
    if (z < 0.0f) control = -0.05f;
    if (z != 0.0f) {
        wearewalking = true;
        wearerunning = false;
    }
}

}  // namespace player
