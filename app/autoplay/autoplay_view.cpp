/*
 * Finds the level's director, hitman, buttons and panels, and turns their layout into screen
 * pixels a touch can use. While the director or the hitman is absent in the level, refresh
 * searches the scene, waiting 15 frames between tries. The remaining handles are taken in that
 * same search, so they are renewed only together with those two. The position queries also need
 * the input service that refresh fetches, so refresh has to run before them.
 */
#include "app/autoplay/autoplay_view.h"

#include "player/GestureKeys.h"

#include <glm/geometric.hpp>

#include "content/game_scenes.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"

namespace app {

namespace {

// How often a handle that reads absent is looked for again (a search walks the whole scene).
constexpr uint64_t kSearchEveryFrames = 15;

template <typename T>
platform::Ref<T> refTo(T* target) {
    return target != nullptr ? platform::Ref<T>(target) : platform::Ref<T>();
}

}  // namespace

int AutoplayView::sceneIndex() const { return engine_.activeSceneIndex(); }

platform::Vec2 AutoplayView::screenSize() const { return input_ != nullptr ? input_->screenSize() : platform::Vec2(0.0f); }

void AutoplayView::refresh(uint64_t frame) {
    if (input_ == nullptr) input_ = engine_.service<platform::InputModule>();
    const int scene = engine_.activeSceneIndex();
    if (scene != scene_) {
        scene_ = scene;
        // A new scene may be searched in its first frame instead of waiting out the delay left by
        // the previous one.
        nextSearch_ = 0;
    }
    const bool missing = scene == content::kLevelScene && (!master_ || !hitman_);
    if (!missing || frame < nextSearch_) return;
    // Set before the search, so a failed one waits too: a try at frame 100 allows the next at 115.
    nextSearch_ = frame + kSearchEveryFrames;
    if (scene == content::kLevelScene) findLevel();
}

void AutoplayView::findLevel() {
    master_ = refTo(engine_.scene().findObjectOfType<match::MasterScript>());
    match::MasterScript* master = master_.get();
    // The hitman comes from the director's own field, so without a director his handle is emptied
    // as well.
    hitman_ = master != nullptr ? master->P1Script : platform::Ref<player::Player1Controls>();
    player::Player1Controls* hitman = hitman_.get();
    // The handles below keep their earlier values here; refresh tries again later because one of
    // these two is still absent.
    if (master == nullptr || hitman == nullptr) return;
    joystick_ = hitman->joystickL;
    fire_ = hitman->fireButton;
    action_ = hitman->actionButton;
    platform::Image* focusImage = hitman->focusButtonImage.get();
    // The hitman holds only the focus button's image, so the button is looked up on the image's
    // object.
    focus_ = refTo(focusImage != nullptr ? focusImage->object().getComponent<platform::Button>() : nullptr);
    platform::Object* tallyPanel = master->currencyPanel.get();
    tally_ = refTo(tallyPanel != nullptr ? tallyPanel->getComponent<screens::CurrencyMenuScript>() : nullptr);
    shop_ = hitman->shopScript;
    verdict_ = master->VerdictSystem;
    // The melee buttons are known to the keys that press them.
    const player::GestureKeys* keys = engine_.scene().findObjectOfType<player::GestureKeys>();
    grab_ = keys != nullptr ? keys->grabButton : platform::Ref<platform::Button>();
    execute_ = keys != nullptr ? keys->executeButton : platform::Ref<platform::Button>();
}

bool AutoplayView::pressable(const platform::Button* button) const {
    // Null is tested first, so a getter's result can be passed in even when its handle reads
    // absent.
    if (button == nullptr || !button->object().activeInHierarchy() || !button->enabled()) return false;
    const auto* rect = button->object().getComponent<platform::RectTransform>();
    return rect != nullptr && rect->laidOut() && button->reactsToPointer();
}

std::optional<platform::Vec2> AutoplayView::screenCentre(const platform::Object& element) const {
    const auto* rect = element.getComponent<platform::RectTransform>();
    if (rect == nullptr || !rect->laidOut() || input_ == nullptr) return std::nullopt;
    // Layout gives window pixels from the top; touches count from the bottom.
    const platform::Vec3 c = rect->centre();
    // In a window 1080 pixels high, a centre 200 from the top becomes 880 from the bottom.
    return platform::Vec2(c.x, float(input_->screenHeight()) - c.y);
}

std::optional<JoystickPlace> AutoplayView::joystick() const {
    const platform::OnScreenJoystick* stick = joystick_.get();
    if (stick == nullptr || !stick->isActiveAndEnabled()) return std::nullopt;
    const auto* rect = stick->object().getComponent<platform::RectTransform>();
    // The width is a divisor below, so a rectangle without a positive width gives no place.
    if (rect == nullptr || !rect->laidOut() || rect->rectSize().x <= 0.0f) return std::nullopt;
    const std::optional<platform::Vec2> centre = screenCentre(stick->object());
    if (!centre) return std::nullopt;
    // The knob's travel is in the canvas's units; the laid-out corners give pixels per unit.
    const auto corners = rect->corners();
    // Corners 300 pixels apart on a rectangle 200 units wide give 1.5 pixels per unit.
    const float pixelsPerUnit = glm::length(platform::Vec2(corners[1] - corners[0])) / rect->rectSize().x;
    // Without a positive range, half the shorter side is used: 200 by 160 units gives 80, or 120
    // pixels at 1.5.
    const float travel = stick->range > 0.0f ? stick->range : std::min(rect->rectSize().x, rect->rectSize().y) * 0.5f;
    return JoystickPlace{*centre, travel * pixelsPerUnit};
}

}  // namespace app
