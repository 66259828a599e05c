#pragma once
// What the built-in player reads of the scene: the match director, the hitman, the HUD's
// joystick and buttons and the three panels of the level. The handles
// are found once per scene and found again only when they read absent (throttled), so a frame
// costs a few pointer reads. Nothing here writes to the game.
#include <cstdint>
#include <optional>

#include "platform/core/handle.h"
#include "platform/core/math.h"

#include "match/MasterScript.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"

namespace platform {
class Engine;
class InputModule;
}  // namespace platform

namespace app {

// Where the joystick's well is on screen and how far its knob travels, in screen pixels.
struct JoystickPlace {
    platform::Vec2 centre{0.0f};
    float travel = 0.0f;
};

class AutoplayView {
public:
    explicit AutoplayView(platform::Engine& engine) : engine_(engine) {}

    // Once per frame, before deciding.
    void refresh(uint64_t frame);

    platform::Engine& engine() const { return engine_; }
    int sceneIndex() const;
    match::MasterScript* master() const { return master_.get(); }
    player::Player1Controls* hitman() const { return hitman_.get(); }
    platform::Button* fireButton() const { return fire_.get(); }
    platform::Button* focusButton() const { return focus_.get(); }
    platform::Button* actionButton() const { return action_.get(); }
    platform::Button* grabButton() const { return grab_.get(); }
    platform::Button* executeButton() const { return execute_.get(); }
    screens::CurrencyMenuScript* tally() const { return tally_.get(); }
    screens::ShopMenuScript* shop() const { return shop_.get(); }
    screens::VerdictSystemScript* verdict() const { return verdict_.get(); }
    std::optional<JoystickPlace> joystick() const;
    // The screen in pixels (0 x 0 before the input service is found).
    platform::Vec2 screenSize() const;

    // A button a finger can press now: shown, interactable, its image taking touches, laid out.
    bool pressable(const platform::Button* button) const;
    // The middle of a laid-out interface element, in screen pixels (origin bottom-left, y up).
    std::optional<platform::Vec2> screenCentre(const platform::Object& element) const;

private:
    void findLevel();

    platform::Engine& engine_;
    platform::InputModule* input_ = nullptr;
    int scene_ = -1;
    uint64_t nextSearch_ = 0;
    platform::Ref<match::MasterScript> master_;
    platform::Ref<player::Player1Controls> hitman_;
    platform::Ref<platform::OnScreenJoystick> joystick_;
    platform::Ref<platform::Button> fire_;
    platform::Ref<platform::Button> focus_;
    platform::Ref<platform::Button> action_;
    platform::Ref<platform::Button> grab_;
    platform::Ref<platform::Button> execute_;
    platform::Ref<screens::CurrencyMenuScript> tally_;
    platform::Ref<screens::ShopMenuScript> shop_;
    platform::Ref<screens::VerdictSystemScript> verdict_;
};

}  // namespace app
