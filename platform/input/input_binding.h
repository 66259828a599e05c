#pragma once
// One source of a named input: a key, a mouse button, a gamepad button or a gamepad axis,
// written "key:space", "mouse:left", "pad:a", "pad:righttrigger". A leading "-" turns the
// source's value round ("-key:left", "-pad:lefty"), so one name can be an axis with a key
// for each direction.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class BindingSource { Keyboard, Mouse, PadButton, PadAxis };

struct InputBinding {
    BindingSource source = BindingSource::Keyboard;
    int code = 0;  // the key, mouse button, pad button or pad axis
    bool negative = false;
};

// Nothing when the text is not a binding; *complaint then names what was expected ("a key
// name such as ...").
std::optional<InputBinding> parseBinding(std::string_view text, std::string* complaint = nullptr);

// How a binding reads to a player: "P", "Left Shift", "F9", "Right mouse button", "Pad A",
// "Pad Start", "Pad right trigger", "Pad left stick up". For the controls page.
std::string bindingLabel(const InputBinding& binding);

// The same in a few letters, for a small key sign beside an on-screen button: "J", "Space",
// "Shift", "F3", "LMB", "A", "Start", "LB", "RT", "D-pad up" stays "Up", "L stick".
std::string bindingSign(const InputBinding& binding);

// The form every binding must take, for settings messages.
inline constexpr const char* kBindingForm =
    "a binding \"key:<key>\", \"mouse:left|right|middle\", \"pad:<button or axis>\", optionally with a leading \"-\"";

}  // namespace platform
