#pragma once
// The small key sign on a HUD button: the key (or the mouse button) that presses it for a
// keyboard or mouse player, the pad button for a pad player, nothing on a touch screen. Read
// from the live bindings every frame, so it follows the device last used and any rebinding.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Object;
class RectTransform;
class Text;
}  // namespace platform

namespace hud {

class ButtonKeySign : public platform::ComponentOf<ButtonKeySign> {
public:
    // The plate grows with its letters: this much wide at least, plus this much per letter, in
    // canvas units of the text's size.
    static constexpr float kPlateMargin = 0.9f;
    static constexpr float kLetterWidth = 0.62f;

    std::string input;                     // the named input that presses the button
    platform::Ref<platform::Object> sign;  // the plate, hidden when there is nothing to show
    platform::Ref<platform::RectTransform> plate;
    platform::Ref<platform::Text> text;

    void onUpdate() override;

    const std::string& shown() const { return shown_; }  // the letters on the plate; empty: hidden

private:
    std::string shown_;
    bool first_ = true;
};

}  // namespace hud
