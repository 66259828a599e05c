/*
 * Builds the controls page as parallel columns of text with one line per row, so labels and
 * controls stay level. onUpdate picks the touch or the bindings layout from the device last used
 * and builds the strings afresh, and setText writes only those that changed.
 */
#include "match/ControlsPanelScript.h"

#include "platform/core/engine.h"
#include "platform/input/device_bindings.h"
#include "platform/input/input_module.h"
#include "platform/ui/text.h"

namespace match {

namespace {

void setText(const platform::Ref<platform::Text>& ref, const std::string& value) {
    if (platform::Text* text = ref.get(); text != nullptr && text->text != value) text->text = value;
}

}  // namespace

std::string controlsCell(const platform::InputModule& input, const ControlsRow& row, platform::InputDevice device,
                         const std::string& notBound) {
    // Returned as it stands, even when empty: notBound is for keyboard and pad cells only.
    if (device == platform::InputDevice::Touch) return row.touch;
    const bool pad = device == platform::InputDevice::Pad;
    std::string text = platform::deviceBindingLabels(input, pad ? row.pad : row.keys, device);
    const std::string& extra = pad ? row.padExtra : row.keysExtra;
    // Labels "J" with the extra "Mouse" give "J / Mouse"; without labels the extra stands alone,
    // with no separator.
    if (!extra.empty()) text += (text.empty() ? "" : " / ") + extra;
    return text.empty() ? notBound : text;
}

void ControlsPanelScript::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    std::string left;
    std::string middle;
    std::string right;
    if (input->lastDevice() == platform::InputDevice::Touch) {
        for (const ControlsRow& row : rows) {
            // Skips the row in both columns at once, so the lines stay paired.
            if (row.touch.empty()) continue;
            left += (row.touchLabel.empty() ? row.label : row.touchLabel) + "\n";
            middle += row.touch + "\n";
        }
        setText(heading, touchHeading);
    } else {
        // A first line of column names over the table.
        left = "\n";
        middle = keysColumn + "\n";
        right = padColumn + "\n";
        for (const ControlsRow& row : rows) {
            left += row.label + "\n";
            middle += controlsCell(*input, row, platform::InputDevice::Keyboard, notBound) + "\n";
            right += controlsCell(*input, row, platform::InputDevice::Pad, notBound) + "\n";
        }
        setText(heading, bindingsHeading);
    }
    setText(labels, left);
    setText(controls, middle);
    // Still empty on the touch page, which clears the pad column left by the bindings page.
    setText(padControls, right);
}

}  // namespace match
