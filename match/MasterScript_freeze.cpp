// The menu keys and the freeze while a panel is open (the pause menu, the coin tally, the shop or
// the verdict): time stands at one millionth, the hitman cannot aim or move, the fire and action
// buttons are dead, and the animation controllers follow scaled time so they stand still too.
// It runs after the focus time, so an open panel always ends the frame frozen. The freeze never
// frees the hitman; the ways out of the menu do (`unlockPlayer`), and the wave-start banner
// after the tally or shop.
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "player/Player1Controls.h"
#include "player/TimeManager.h"

namespace match {

namespace {

void setTouchable(platform::Button* button, bool on) {
    if (button == nullptr) return;
    button->interactable = on;
    if (platform::Image* image = button->image()) image->raycastTarget = on;
}

void setAnimationMode(platform::Object* object, platform::AnimatorUpdateMode mode) {
    if (object == nullptr) return;
    if (auto* animator = object->getComponentInChildren<platform::Animator>()) animator->setUpdateMode(mode);
}

bool shown(const platform::Ref<platform::Object>& page) { return page && page->activeSelf(); }

void show(const platform::Ref<platform::Object>& page, bool on) {
    if (platform::Object* object = page.get()) object->setActive(on);
}

}  // namespace

void MasterScript::unlockPlayer() {
    if (player::Player1Controls* hitman = P1Script.get()) {
        hitman->lockaim = false;
        hitman->lockmovement = false;
    }
    using platform::AnimatorUpdateMode;
    setAnimationMode(Player1.get(), AnimatorUpdateMode::Unscaled);
    for (const auto& gunman : ARRBottomLeft) setAnimationMode(gunman.get(), AnimatorUpdateMode::Unscaled);
    for (const auto& gunman : ARRBottomRight) setAnimationMode(gunman.get(), AnimatorUpdateMode::Unscaled);
}

void MasterScript::menuKeysAndFreeze() {
    const auto* input = engine().service<platform::InputModule>();
    const bool pauseKey = input != nullptr && (input->getButtonDown("Submit") || input->getButtonDown("Escape"));
    const bool escape = input != nullptr && input->getButtonDown("Escape");
    const bool back = input != nullptr && input->getButtonDown("BP1");
    // A window that loses its focus, or a phone app sent away, pauses; coming back leaves the
    // menu open.
    const bool focusLost = input != nullptr && input->focusLost() && !gameMenuEnabled;

    // 1-2. The keys flip the menu; closing it by key selects `resume` for the next opening.
    if (pauseKey || focusLost) gameMenuEnabled = !gameMenuEnabled;
    if (gameMenuEnabled) {
        // Opening the menu page selects RESUME, so keys and the pad work from the first press.
        const bool opening = !shown(gameMenu) && !shown(optionsMenu) && !shown(controlsPanel);
        show(gameMenu, true);
        if (opening) resumeSelect();
    } else {
        show(gameMenu, false);
        if (pauseKey) invokeLater("resumeSelect", 0.1f);
    }
    // 3. Back on the menu's own page closes it.
    if (shown(gameMenu) && !shown(optionsMenu) && !shown(controlsPanel) && back) {
        gameMenuEnabled = false;
        unlockPlayer();
    }
    // 4. The freeze, or the buttons back when every panel is closed.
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
    } else if (hitman != nullptr) {
        setTouchable(hitman->fireButton.get(), true);
        if (hitman->actionPoints >= 1) setTouchable(hitman->actionButton.get(), true);
    }
    // 5. A key that closed the menu frees the hitman.
    if (pauseKey && !gameMenuEnabled) unlockPlayer();
    // 6-7. The options page: back or Escape returns to the menu with `resume` selected; while
    // it is up the menu page is hidden. The controls page hides the menu page the same way, so
    // keys and pad move only among its own controls.
    if (shown(optionsMenu) && (back || escape)) {
        show(gameMenu, true);
        show(optionsMenu, false);
        resumeSelect();
    }
    if (shown(optionsMenu) || shown(controlsPanel)) show(gameMenu, false);
    // 8. Open panels freeze the animation with the time scale.
    if (panelOpen) {
        using platform::AnimatorUpdateMode;
        setAnimationMode(Player1.get(), AnimatorUpdateMode::Scaled);
        for (const auto& gunman : ARRBottomLeft) setAnimationMode(gunman.get(), AnimatorUpdateMode::Scaled);
        for (const auto& gunman : ARRBottomRight) setAnimationMode(gunman.get(), AnimatorUpdateMode::Scaled);
    }
    // 9. Back or Escape on the controls page returns to the menu.
    if (shown(controlsPanel) && (back || escape)) {
        show(gameMenu, true);
        show(controlsPanel, false);
        resumeSelect();
    }
}

}  // namespace match
