#include "match/ControlsPanelScript.h"

#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/ui/text.h"

namespace match {

namespace {

bool onDevice(const platform::InputBinding& binding, platform::InputDevice device) {
    using platform::BindingSource;
    if (device == platform::InputDevice::Pad) {
        return binding.source == BindingSource::PadButton || binding.source == BindingSource::PadAxis;
    }
    return binding.source == BindingSource::Keyboard || binding.source == BindingSource::Mouse;
}

// The bindings of the row's inputs that belong to the device, each once: "D / Right".
std::string rowControls(const platform::InputModule& input, const ControlsRow& row, platform::InputDevice device) {
    if (row.inputs.empty()) return row.fixed;
    std::vector<std::string> seen;
    for (const std::string& name : row.inputs) {
        const auto* bindings = input.bindings(name);
        if (bindings == nullptr) continue;
        for (const platform::InputBinding& binding : *bindings) {
            if (!onDevice(binding, device)) continue;
            std::string label = platform::bindingLabel(binding);
            bool known = false;
            for (const std::string& s : seen) known = known || s == label;
            if (!known) seen.push_back(std::move(label));
        }
    }
    if (seen.empty()) return "(not bound)";
    std::string text;
    for (const std::string& s : seen) text += (text.empty() ? "" : " / ") + s;
    return text;
}

void setText(const platform::Ref<platform::Text>& ref, const std::string& value) {
    if (platform::Text* text = ref.get(); text != nullptr && text->text != value) text->text = value;
}

}  // namespace

void ControlsPanelScript::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    const platform::InputDevice device = input->lastDevice();
    const std::vector<ControlsRow>& rows = device == platform::InputDevice::Pad        ? padRows
                                           : device == platform::InputDevice::Keyboard ? keyboardRows
                                                                                       : touchRows;
    std::string left;
    std::string right;
    for (const ControlsRow& row : rows) {
        left += row.label + "\n";
        right += (device == platform::InputDevice::Touch ? row.fixed : rowControls(*input, row, device)) + "\n";
    }
    setText(heading, device == platform::InputDevice::Pad        ? padHeading
                     : device == platform::InputDevice::Keyboard ? keyboardHeading
                                                                 : touchHeading);
    setText(labels, left);
    setText(controls, right);
}

}  // namespace match
