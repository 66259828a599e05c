/*
 * Runs a menu button's label, its click and the page changes tied to it. Each frame `onUpdate()`
 * sets the label's opacity from the hover and selection state, enables the button once the menu's
 * splash lock is open, then handles the extras pages and the back input. A click starts `flash()`
 * as a sequence, and `flashing_` keeps `setLabel()` from writing until that sequence ends or is
 * stopped.
 */
#include "frontend/ButtonAnimation.h"

#include <cmath>
#include <string_view>

#include "frontend/MainMenuScript.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace frontend {

namespace {

// The order is the index into `extrasContents`, so both lists must be kept in step.
constexpr std::string_view kContentNames[] = {"Art", "Community", "Update", "Design", "Log"};

// An empty reference counts as inactive.
bool activeSelf(const platform::Ref<platform::Object>& ref) {
    const platform::Object* o = ref.get();
    return o != nullptr && o->activeSelf();
}

}  // namespace

int ButtonAnimation::contentIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kContentNames); ++i) {
        if (kContentNames[i] == name) return int(i);
    }
    return -1;
}

bool ButtonAnimation::isSelected() const {
    const auto* ui = engine().service<platform::UiModule>();
    return ui != nullptr && ui->selected() == &object();
}

void ButtonAnimation::setLabel(float alpha) {
    // While the flash runs it owns the label, so every one of its colours shows.
    if (flashing_) return;
    if (platform::Text* label = txt.get()) label->color = platform::Vec4(colortxt, colortxt, colortxt, alpha);
}

void ButtonAnimation::onPointerEnter() {
    flikr = true;
    setLabel(1.0f);
    // The selection outlasts the hover: after the pointer leaves, the label keeps flickering until
    // something else is selected.
    if (auto* ui = engine().service<platform::UiModule>()) ui->setSelected(&object());
}

void ButtonAnimation::onPointerExit() {
    flikr = false;
    setLabel(1.0f);
}

void ButtonAnimation::onUpdate() {
    const bool selected = isSelected();
    if (flikr || selected) {
        flicker = platform::pingPong(float(engine().time().realTime()), 1.0f);
        setLabel(flicker);
    }
    // Runs after the flicker on purpose of order: a hovered button that has lost the selection
    // ends the frame at full opacity.
    if (!selected) setLabel(1.0f);

    const MainMenuScript* menu = menuScript.get();
    if (menu != nullptr && !menu->splashScreenLock) {
        if (auto* button = object().getComponent<platform::Button>()) button->interactable = true;
    }

    if (Extras) switchExtras();

    const auto* input = engine().service<platform::InputModule>();
    // `optionsMenu` must be assigned even when the extras page is the open one. With neither page
    // active the press does nothing here.
    if (input != nullptr && input->getButtonDown("BP1") && optionsMenu && (activeSelf(optionsMenu) || activeSelf(extrasMenu)))
        backToMain();
}

void ButtonAnimation::switchExtras() {
    const auto* ui = engine().service<platform::UiModule>();
    if (const platform::Object* chosen = ui != nullptr ? ui->selected() : nullptr) {
        const int index = contentIndex(chosen->name());
        // Any other selection, such as a back button, keeps the page last chosen.
        if (index >= 0) activeContent = index;
    }
    platform::Object* shown = nullptr;
    for (size_t i = 0; i < extrasContents.size(); ++i) {
        platform::Object* page = extrasContents[i].get();
        // Empty slots are skipped without shifting the index of the pages after them.
        if (page == nullptr) continue;
        page->setActive(int(i) == activeContent);
        if (int(i) == activeContent) shown = page;
    }

    const auto* input = engine().service<platform::InputModule>();
    const float axis = input != nullptr ? input->getAxis("RASVP1") : 0.0f;
    // The step is per frame: an axis of 0.5 moves the bar by 0.05 each frame.
    scrollValue = axis * kScrollScale;
    // The dead zone is judged on the axis itself: a stick or a key reports at most 1, so a step
    // judged against 0.1 would never scroll at all.
    if (std::fabs(axis) > kScrollDeadZone && shown != nullptr) {
        if (auto* bar = shown->getComponentInChildren<platform::Scrollbar>()) bar->setValue(bar->value() + scrollValue);
    }
}

void ButtonAnimation::backToMain() {
    // Both flags are read before the pages close below, since they decide which button regains the
    // selection.
    const bool fromOptions = activeSelf(optionsMenu);
    const bool fromExtras = activeSelf(extrasMenu);
    if (platform::Object* main = mainMenu.get()) main->setActive(true);
    auto* ui = engine().service<platform::UiModule>();
    if (fromOptions && ui != nullptr) ui->setSelected(optionsButton.get());
    if (MainMenuScript* menu = menuScript.get(); menu != nullptr && menu->highScore > 0.0f) menu->highscoreVisible();
    // Were both pages open, this later call would win.
    if (fromExtras && ui != nullptr) ui->setSelected(extrasButton.get());
    if (platform::Object* page = optionsMenu.get()) page->setActive(false);
    if (platform::Object* page = extrasMenu.get()) page->setActive(false);
}

void ButtonAnimation::clicked() {
    // A click during a flash starts it again from black.
    if (flashing_) {
        // Two sequences running together would both write the label's colour.
        stopSequence(flashId_);
        flashing_ = false;
    }
    flashId_ = startSequence(flash());
    if (Start) {
        // `StartGame()` returns early during the splash or once a run is starting, so extra clicks
        // only replay the flash.
        if (MainMenuScript* menu = menuScript.get()) menu->StartGame();
    }
    if (Exit) {
        if (auto* device = engine().service<platform::DeviceModule>()) device->quit();
    }
}

platform::Sequence ButtonAnimation::flash() {
    flashing_ = true;
    platform::Vec4 colour(0.0f, 0.0f, 0.0f, 1.0f);
    for (int frame = 0; frame < kFlashFrames; ++frame) {
        // Frames 0 to 14 add 15 steps (15 × 0.066 = 0.99), frame 15 holds, and frames 16 to 29
        // take 14 steps off, ending near 0.066.
        if (frame < 15) colour += platform::Vec4(kFlashStep);
        if (frame > 15) colour -= platform::Vec4(kFlashStep);
        if (platform::Text* label = txt.get()) label->color = colour;
        co_await platform::nextFrame();
    }
    // Cleared first, or `setLabel()` would return without restoring the label.
    flashing_ = false;
    setLabel(1.0f);
    co_await platform::nextFrame();
}

}  // namespace frontend
