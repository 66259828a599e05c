// The freeze while a panel is open (the pause menu, the coin tally, the shop or the verdict):
// time stands at one millionth, the hitman cannot aim or move, the fire and action buttons are
// dead, and the animation controllers follow scaled time so they stand still too. It runs after
// the focus time, so an open panel always ends the frame frozen.
#include "match/MasterScript.h"

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/Player1Controls.h"
#include "player/TimeManager.h"

namespace match {

namespace {

void setTouchable(platform::Button* button, bool on) {
    if (button == nullptr) return;
    button->interactable = on;
    if (platform::Image* image = button->image()) image->raycastTarget = on;
}

void setScaledAnimation(platform::Object* object) {
    if (object == nullptr) return;
    if (auto* animator = object->getComponentInChildren<platform::Animator>()) {
        animator->setUpdateMode(platform::AnimatorUpdateMode::Scaled);
    }
}

}  // namespace

void MasterScript::panelFreeze() {
    player::Player1Controls* hitman = P1Script.get();
    const bool panelOpen = gameMenuEnabled || currencyPanelEnabled || shopPanelEnabled || verdictPanelEnabled;
    if (panelOpen) {
        if (player::TimeManager* clock = hitman ? hitman->timeManager.get() : nullptr) clock->DoStopTime();
        if (hitman != nullptr) {
            hitman->lockaim = true;
            hitman->lockmovement = true;
            setTouchable(hitman->fireButton.get(), false);
            setTouchable(hitman->actionButton.get(), false);
        }
        setScaledAnimation(Player1.get());
        for (const auto& gunman : ARRBottomLeft) setScaledAnimation(gunman.get());
        for (const auto& gunman : ARRBottomRight) setScaledAnimation(gunman.get());
    } else if (hitman != nullptr) {
        setTouchable(hitman->fireButton.get(), true);
        if (hitman->actionPoints >= 1) setTouchable(hitman->actionButton.get(), true);
    }
}

}  // namespace match
