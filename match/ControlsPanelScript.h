#pragma once
// The pause menu's controls page: the controls of the device the player last used (touch and
// mouse, keyboard, or pad), read from the live input bindings every frame the page is up, so a
// rebinding in the settings shows at once. The rows' labels and the touch descriptions come
// from the page's layout.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

namespace match {

struct ControlsRow {
    std::string label;
    std::vector<std::string> inputs;  // named inputs of the input map; their bindings are shown
    std::string fixed;                // shown when `inputs` is empty (gestures, the joystick)
};

class ControlsPanelScript : public platform::ComponentOf<ControlsPanelScript> {
public:
    platform::Ref<platform::Text> heading;   // which device the page is showing
    platform::Ref<platform::Text> labels;    // the left column
    platform::Ref<platform::Text> controls;  // the right column

    std::string touchHeading = "TOUCH";
    std::string keyboardHeading = "KEYBOARD";
    std::string padHeading = "GAMEPAD";
    std::vector<ControlsRow> touchRows;
    std::vector<ControlsRow> keyboardRows;
    std::vector<ControlsRow> padRows;

    void onUpdate() override;
};

}  // namespace match
