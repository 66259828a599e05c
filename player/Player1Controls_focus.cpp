// Focus, action mode and health of the hitman's controller: the focus switch and its meter with
// the low-meter warning, action mode bought with an action point, the action-point counter and
// the death check that hands the run to the verdict.
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/P1PhysicsScript.h"
#include "player/Player1Controls.h"
#include "screens/VerdictSystemScript.h"

namespace player {

namespace {

// The meter runs from 0 to 1 and changes by dt divided by these seconds, so each is the time for a
// full drain or refill. A larger drain value makes focus last longer, while a smaller refill value
// brings it back sooner.
constexpr float kDrainSeconds = 1.5f;
constexpr float kDrainSecondsUpgraded = 3.0f;
constexpr float kRefillSeconds = 12.0f;
constexpr float kRefillSecondsUpgraded = 6.0f;
constexpr float kWarningLevel = 0.2f;
constexpr float kWarningFlashSpeed = 30.0f;
const platform::Vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Switches the image's raycast target along with the button. A null button is ignored, so callers
// can pass an unset reference.
void setTouchable(platform::Button* button, bool on) {
    if (button == nullptr) return;
    button->interactable = on;
    if (platform::Image* image = button->image()) image->raycastTarget = on;
}

}  // namespace

// A toggle that is refused during a refill and after death. The buzz comes before that test, so a
// refused press is still felt.
void Player1Controls::TurnOnFocus() {
    vibrate();
    if (!focusRefilling && !isDead) focusOn = !focusOn;
}

// The first call enters action mode and spends a point, for example 3 to 2; a call while the mode
// is on leaves it and costs nothing. With no points left on leaving, the button is disabled.
void Player1Controls::doactionmode() {
    vibrate();
    if (doActionMode) {
        focusOn = false;
        if (actionPoints <= 0) disableActionButton();
        // The director's glide home ends the mode at its first step.
        if (match::MasterScript* master = Masterscript.get()) {
            master->startSequence(master->ResetActionSystem(platform::Vec3(0.0f), 0.001f));
        } else {
            // With no director to run the reset sequence, the flag has to be cleared here or the
            // mode would stay on.
            doActionMode = false;
        }
        return;
    }
    doActionMode = true;
    focusOn = true;
    actionPoints = platform::clampi(actionPoints - 1, 0, 3);
}

void Player1Controls::setFocusButtonInteractable(bool on) {
    platform::Image* image = focusButtonImage.get();
    if (image == nullptr) return;
    if (auto* button = image->object().getComponent<platform::Button>()) button->interactable = on;
}

void Player1Controls::disableActionButton() { setTouchable(actionButton.get(), false); }

void Player1Controls::FocusSystem() {
    const float dt = time().deltaTime();
    platform::Image* buttonImage = focusButtonImage.get();
    platform::Image* sliderImage = focusSliderImage.get();

    if (focusOn || doActionMode) {
        // For a frame of 0.03 seconds this takes 0.02 off the meter, or 0.01 with the upgrade.
        if (focusMeter > 0.0f) focusMeter -= dt / (focusUnlocked ? kDrainSecondsUpgraded : kDrainSeconds);
        // An empty meter ends focus and starts the refill, which the block further down begins in
        // this same call.
        if (focusMeter <= 0.0f) {
            focusOn = false;
            focusRefilling = true;
            focusMeterEmptyTick = true;
        }
        if (buttonImage != nullptr) buttonImage->color = kGrey;
    } else {
        if (buttonImage != nullptr) buttonImage->color = oldFocusColor;
        focusMeterEmptyTick = false;
    }

    if (platform::Slider* slider = focusSlider.get()) slider->setValue(focusMeter);

    // Switching focus off early also commits to a full refill, during which TurnOnFocus refuses.
    // From 0.4 that takes 7.2 seconds, or 3.6 with the upgrade.
    if (focusRefilling || (!focusOn && !doActionMode && focusMeter < 1.0f)) {
        focusRefilling = true;
        focusMeter += dt / (focusRecoverySpeedUnlocked ? kRefillSecondsUpgraded : kRefillSeconds);
        setFocusButtonInteractable(false);
        if (sliderImage != nullptr) sliderImage->color = kGrey;
        if (focusMeter >= 1.0f) {
            // Cutting the overshoot back to exactly 1 keeps the condition above false on the next
            // frame, so the refill does not restart.
            focusMeter = 1.0f;
            focusRefilling = false;
            setFocusButtonInteractable(true);
            if (sliderImage != nullptr) sliderImage->color = oldFocusColor;
        }
        disableActionButton();
    }

    // A low meter flickers the bar between red and white.
    const platform::Slider* slider = focusSlider.get();
    // Comes after the refill block so that the flicker replaces its grey. The phase climbs until
    // it reaches 1, then falls until it reaches 0: at 0.02 seconds a frame it moves by 0.6, giving
    // 0.6, 1.2, 0.6. pingPong folds the 1.2 back to 0.8. As green and blue, 0 gives red and 1
    // gives white.
    if (slider != nullptr && slider->value() < kWarningLevel) {
        float step = 0.0f;
        if (focusPingPong <= 0.0f) focusPPSwitch = true;
        if (focusPingPong >= 1.0f) {
            focusPPSwitch = false;
            step = -kWarningFlashSpeed * dt;
        } else {
            step = (focusPPSwitch ? kWarningFlashSpeed : -kWarningFlashSpeed) * dt;
        }
        focusPingPong += step;
        const float p = platform::pingPong(focusPingPong, 1.0f);
        if (sliderImage != nullptr) sliderImage->color = platform::Vec4(1.0f, p, p, 1.0f);
    }
}

void Player1Controls::actionPointText() {
    platform::Text* text = actionText.get();
    if (text == nullptr) return;
    static const char* const kMarks[] = {"", "  I", " II", "III"};
    // The count is the index into the four marks; outside 0 to 3 the text stays as it was.
    if (actionPoints >= 0 && actionPoints <= 3) text->text = kMarks[actionPoints];
}

// Repeats on every update while the health is zero or less. Clearing RDKinematic makes
// P1PhysicsScript release the bones and switch the animator off.
void Player1Controls::deathCheck() {
    if (Health > 0.0f) return;
    if (P1PhysicsScript* body = P1Physics.get()) body->RDKinematic = false;
    isDead = true;
    setTouchable(fireButton.get(), false);
    setTouchable(actionButton.get(), false);
    match::MasterScript* master = Masterscript.get();
    if (master != nullptr) master->verdictPanelEnabled = true;
    // Lets the verdict sequence start only once, although the rest of this method repeats.
    if (!verdictOneFrame) {
        screens::VerdictSystemScript* verdict = master != nullptr ? master->VerdictSystem.get() : nullptr;
        if (verdict != nullptr) startSequence(verdict->ProcessVerdict(false));
        verdictOneFrame = true;
    }
}

}  // namespace player
