#include "player/GestureKeys.h"

#include <glm/geometric.hpp>

#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/input/input_settings.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "player/Player1Controls.h"

namespace player {

namespace {

// How far from the hitman, in screen heights, the mouse gives a full aim.
constexpr float kMouseAimReach = 0.25f;

}  // namespace

void GestureKeys::onCreate() {
    if (const auto* settings = engine().service<platform::Settings>()) {
        mouseAim = settings->getBool(platform::kInputSection, "mouseAim");
    }
}

void GestureKeys::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    pressButtons();
    deliverGestures();
    aimWithKeys();
    if (mouseAim) aimWithMouse();
}

void GestureKeys::pressButtons() {
    const auto* input = engine().service<platform::InputModule>();
    const std::pair<const char*, platform::Button*> bound[] = {
        {"Fire", fireButton.get()}, {"Focus", focusButton.get()},     {"ActionMode", actionButton.get()},
        {"Grab", grabButton.get()}, {"Execute", executeButton.get()},
    };
    for (const auto& [name, button] : bound) {
        // click() does nothing while the button is not interactable, as a touch would.
        if (button != nullptr && input->getButtonDown(name)) button->click();
    }
}

bool GestureKeys::panelOpen() const {
    const Player1Controls* p = player.get();
    const auto* master = p != nullptr && p->MScript ? p->MScript->getComponent<match::MasterScript>() : nullptr;
    return master != nullptr &&
           (master->gameMenuEnabled || master->currencyPanelEnabled || master->shopPanelEnabled || master->verdictPanelEnabled);
}

void GestureKeys::deliverGestures() {
    const auto* input = engine().service<platform::InputModule>();
    // While a panel is up the same keys and d-pad move through its buttons; a swipe then would
    // land on the panel as a press on nothing and drop the selection.
    if (panelOpen()) return;
    const Player1Controls* p = player.get();
    if (input->getButtonDown("GestureWalkRight")) swipe(kShortSwipe, 0.0f);
    if (input->getButtonDown("GestureWalkLeft")) swipe(-kShortSwipe, 0.0f);
    if (input->getButtonDown("GestureSprintRight")) swipe(kLongSwipe, 0.0f);
    if (input->getButtonDown("GestureSprintLeft")) swipe(-kLongSwipe, 0.0f);
    if (input->getButtonDown("GestureSprint")) {
        // The pad's one sprint button sprints the way the hitman faces.
        swipe(p != nullptr && p->faceleft ? -kLongSwipe : kLongSwipe, 0.0f);
    }
    if (input->getButtonDown("GestureStop")) swipe(0.0f, -kShortSwipe);
    if (input->getButtonDown("GestureFocus")) swipe(0.0f, kShortSwipe);
}

void GestureKeys::swipe(float dx, float dy) {
    auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    const float w = float(input->screenWidth());
    const platform::Vec2 from((dx < 0.0f ? kStartXLeftward : kStartXRightward) * w, kStartY * float(input->screenHeight()));
    const platform::Vec2 to = from + platform::Vec2(dx, dy) * w;
    // Down and up together: the touch shows its start next frame and its end the frame after.
    platform::ScriptedInput gesture;
    gesture.touchDown(kGestureFinger, from).touchUp(kGestureFinger, to);
    input->injectSynthetic(gesture);
}

void GestureKeys::aimWithKeys() {
    const auto* input = engine().service<platform::InputModule>();
    Player1Controls* p = player.get();
    if (p == nullptr) return;
    platform::Vec2 stick(input->getAxis("AimHorizontal"), input->getAxis("AimVertical"));
    const float length = glm::length(stick);
    // Let go, the keys leave the last aim, as a released stick does.
    if (length < 0.5f) return;
    stick /= length;
    p->aimH = stick.x * 4.0f;
    p->aimV = stick.y;
}

void GestureKeys::aimWithMouse() {
    const auto* input = engine().service<platform::InputModule>();
    auto* ui = engine().service<platform::UiModule>();
    Player1Controls* p = player.get();
    const platform::Camera* lens = camera.get();
    if (p == nullptr || lens == nullptr || !input->mousePresent()) return;
    // Over the HUD's buttons and stick the mouse is a finger: it leaves the aim be.
    if (ui != nullptr && ui->pointerOverUi(platform::UiModule::kMousePointer)) return;
    // Over the scene a left click fires (click() does nothing while the button is dead).
    if (input->getMouseButtonDown(int(platform::MouseButton::Left)) && !panelOpen()) {
        if (platform::Button* fire = fireButton.get()) fire->click();
    }
    // Only a mouse that moved, with no button held, aims.
    const platform::Vec2 mouse = input->mousePosition();
    const bool moved = mouse != lastMouse_;
    lastMouse_ = mouse;
    if (!moved || input->getMouseButton(int(platform::MouseButton::Left))) return;
    const platform::Vec2 size = input->screenSize();
    if (size.y <= 0.0f) return;
    const platform::Vec3 origin = lens->worldToScreenPoint(p->AimOrigin, size);
    if (origin.z <= 0.0f) return;
    // The camera gives window pixels from the top; the mouse reads from the bottom.
    const platform::Vec2 hitman(origin.x, size.y - origin.y);
    platform::Vec2 dir = (mouse - hitman) / (kMouseAimReach * size.y);
    const float length = glm::length(dir);
    if (length > 1.0f) dir /= length;
    if (length < 1e-4f) return;
    p->aimH = dir.x * 4.0f;
    p->aimV = dir.y;
}

}  // namespace player
