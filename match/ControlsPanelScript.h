#pragma once
// The pause menu's controls page. On a touch screen it shows the touch gestures and buttons; for
// a keyboard, mouse or pad player it lists every binding, the keyboard's and mouse's beside the
// pad's, read from the live input bindings every frame the page is up, so a rebinding in the
// settings shows at once. The rows' labels and descriptions come from the page's layout.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class InputModule;
class Text;
enum class InputDevice;
}  // namespace platform

namespace match {

struct ControlsRow {
    std::string label;
    std::vector<std::string> keys;  // named inputs whose key and mouse bindings are listed
    std::vector<std::string> pad;   // named inputs whose pad bindings are listed
    std::string keysExtra;          // listed after the keys' bindings ("Mouse", a window key)
    std::string padExtra;           // listed after the pad's ("Pad left stick")
    std::string touch;              // the row on the touch page; empty: not a touch control
    std::string touchLabel;         // the label there, when it differs ("Walk" for both sides)
};

// A row's controls on a device: the touch description, or its bindings there with its extra
// ("J / Left click"), or `notBound`.
std::string controlsCell(const platform::InputModule& input, const ControlsRow& row, platform::InputDevice device,
                         const std::string& notBound);

class ControlsPanelScript : public platform::ComponentOf<ControlsPanelScript> {
public:
    platform::Ref<platform::Text> heading;      // which devices the page is showing
    platform::Ref<platform::Text> labels;       // the left column
    platform::Ref<platform::Text> controls;     // the touch descriptions, or the keys and mouse
    platform::Ref<platform::Text> padControls;  // the pad's column (empty on the touch page)

    std::string touchHeading = "TOUCH";
    std::string bindingsHeading = "KEYBOARD AND MOUSE, GAMEPAD";
    std::string keysColumn = "KEYBOARD AND MOUSE";
    std::string padColumn = "GAMEPAD";
    std::string notBound = "-";
    std::vector<ControlsRow> rows;

    void onUpdate() override;
};

}  // namespace match
