#pragma once
// What a named input is bound to on one kind of device, for the texts that tell a player which
// key or pad button does what (the controls page, the HUD's key signs, prompts). Read from the
// live bindings, so a rebinding in the settings shows at once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_binding.h"
#include "platform/input/input_state.h"

namespace platform {

class InputModule;

// Keys and mouse buttons belong to the keyboard and the mouse alike; sticks and buttons of a
// pad to the pad; nothing is bound to touch.
bool bindingOnDevice(const InputBinding& binding, InputDevice device);

// Every binding of the inputs on the device, each once, by bindingLabel: "D / Right". Empty
// when none is.
std::string deviceBindingLabels(const InputModule& input, const std::vector<std::string>& names, InputDevice device);

// The first binding of the input on the device, by bindingSign ("J", "RT"); empty when none.
std::string deviceBindingSign(const InputModule& input, std::string_view name, InputDevice device);

}  // namespace platform
