/*
 * Turns the live bindings of named inputs into player-facing text for one device, by keeping the
 * bindings whose source belongs to that device and wording them through bindingLabel or
 * bindingSign.
 */
#include "platform/input/device_bindings.h"

#include <algorithm>

#include "platform/input/input_module.h"

namespace platform {

bool bindingOnDevice(const InputBinding& binding, InputDevice device) {
    switch (device) {
        case InputDevice::Pad: return binding.source == BindingSource::PadButton || binding.source == BindingSource::PadAxis;
        case InputDevice::Keyboard:
        case InputDevice::Mouse: return binding.source == BindingSource::Keyboard || binding.source == BindingSource::Mouse;
        case InputDevice::Touch: return false;
    }
    return false;
}

std::string deviceBindingLabels(const InputModule& input, const std::vector<std::string>& names, InputDevice device) {
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        const auto* bindings = input.bindings(name);
        // An unbound name is skipped, so one missing input does not blank the labels of the
        // others.
        if (bindings == nullptr) continue;
        for (const InputBinding& binding : *bindings) {
            if (!bindingOnDevice(binding, device)) continue;
            std::string label = bindingLabel(binding);
            // Compared by text, not by code: "key:a" and "-key:a" both read "A" and appear once.
            // Labels stay in order of first appearance.
            if (std::find(seen.begin(), seen.end(), label) == seen.end()) seen.push_back(std::move(label));
        }
    }
    std::string text;
    for (const std::string& s : seen) text += (text.empty() ? "" : " / ") + s;
    return text;
}

std::string deviceBindingSign(const InputModule& input, std::string_view name, InputDevice device) {
    const auto* bindings = input.bindings(name);
    if (bindings == nullptr) return {};
    for (const InputBinding& binding : *bindings) {
        // The order of the list given to setBindings decides which binding the sign shows.
        if (bindingOnDevice(binding, device)) return bindingSign(binding);
    }
    return {};
}

}  // namespace platform
