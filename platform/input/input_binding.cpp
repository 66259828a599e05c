/*
 * Parses the text form of a binding into a source, a code and a sign, and words such a binding for
 * players in a long and a short form. Parsing leans on the name lookups of controls.h, so the code
 * it stores is an SDL key code or an index in the numbering of the mouse buttons, pad buttons or
 * pad axes. The wording functions use that code as an index into their own tables, which therefore
 * have to keep the same order as the lookups.
 */
#include "platform/input/input_binding.h"

#include "platform/input/controls.h"

namespace platform {

std::optional<InputBinding> parseBinding(std::string_view text, std::string* complaint) {
    // Lets each failure return in one step. The complaint is written only on failure, so a
    // caller's string is left as it was when parsing succeeds.
    auto fail = [&](const std::string& why) -> std::optional<InputBinding> {
        if (complaint != nullptr) *complaint = why;
        return std::nullopt;
    };
    InputBinding binding;
    std::string_view rest = text;
    // One "-" is taken off before the split, so "-key:left" becomes negative plus "key:left". A
    // minus after the colon belongs to the name: "key:-" is the minus key, not negated.
    if (!rest.empty() && rest[0] == '-') {
        binding.negative = true;
        rest.remove_prefix(1);
    }
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return fail(kBindingForm);
    std::string_view kind = rest.substr(0, colon);
    std::string_view name = rest.substr(colon + 1);
    if (kind == "key") {
        auto key = keyFromName(name);
        if (!key) return fail("a key name such as \"space\", \"left ctrl\", \"a\", \"1\" or \"f5\"");
        binding.source = BindingSource::Keyboard;
        binding.code = *key;
        return binding;
    }
    if (kind == "mouse") {
        auto button = mouseButtonFromName(name);
        if (!button) return fail("a mouse button \"left\", \"right\" or \"middle\"");
        binding.source = BindingSource::Mouse;
        binding.code = int(*button);
        return binding;
    }
    if (kind == "pad") {
        // Buttons and axes share the "pad:" prefix, so the name itself tells them apart. The two
        // name lists have no entry in common, and a name in neither reaches the complaint below.
        if (auto button = padButtonFromName(name)) {
            binding.source = BindingSource::PadButton;
            binding.code = *button;
            return binding;
        }
        if (auto axis = padAxisFromName(name)) {
            binding.source = BindingSource::PadAxis;
            binding.code = *axis;
            return binding;
        }
        return fail("a gamepad control such as \"a\", \"start\", \"dpup\", \"leftx\" or \"righttrigger\"");
    }
    return fail(kBindingForm);
}

namespace {

// A letter is raised at the start and after each space: "left shift" becomes "Left Shift" and "f5"
// becomes "F5". Characters outside a to z stay as they are.
std::string capitalised(std::string text) {
    bool start = true;
    for (char& c : text) {
        if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        start = c == ' ';
    }
    return text;
}

}  // namespace

std::string bindingLabel(const InputBinding& binding) {
    // Indexed by the code from padButtonFromName, so entries have to stay in that order: code 9 is
    // "leftshoulder" there and "left shoulder" here.
    static const char* const padButtons[kPadButtonCount] = {"A",
                                                            "B",
                                                            "X",
                                                            "Y",
                                                            "Back",
                                                            "Guide",
                                                            "Start",
                                                            "left stick click",
                                                            "right stick click",
                                                            "left shoulder",
                                                            "right shoulder",
                                                            "d-pad up",
                                                            "d-pad down",
                                                            "d-pad left",
                                                            "d-pad right",
                                                            "misc",
                                                            "paddle 1",
                                                            "paddle 2",
                                                            "paddle 3",
                                                            "paddle 4",
                                                            "touchpad"};
    // Both axes of a stick share one name; the direction is added further down from the axis and
    // the sign.
    static const char* const padAxes[kPadAxisCount] = {"left stick",  "left stick",   "right stick",
                                                       "right stick", "left trigger", "right trigger"};
    static const char* const mouseButtons[kMouseButtonCount] = {"Left", "Right", "Middle"};
    switch (binding.source) {
        case BindingSource::Keyboard: return capitalised(keyName(binding.code));
        case BindingSource::Mouse:
            // InputBinding is a plain struct that can hold any code. The check keeps a code that
            // did not come from parseBinding from reading past the table.
            if (binding.code >= 0 && binding.code < kMouseButtonCount) {
                return std::string(mouseButtons[binding.code]) + " mouse button";
            }
            return "Mouse button";
        case BindingSource::PadButton:
            if (binding.code >= 0 && binding.code < kPadButtonCount) return std::string("Pad ") + padButtons[binding.code];
            return "Pad button";
        case BindingSource::PadAxis: {
            if (binding.code < 0 || binding.code >= kPadAxisCount) return "Pad stick";
            // For example, "-pad:lefty" has code 1 and is negative, so "Pad left stick" gains "
            // up".
            std::string label = std::string("Pad ") + padAxes[binding.code];
            // Sticks read up as negative y; a "-" binding turns that round.
            if (binding.code == int(PadAxis::LeftX) || binding.code == int(PadAxis::RightX)) {
                label += binding.negative ? " left" : " right";
            } else if (binding.code == int(PadAxis::LeftY) || binding.code == int(PadAxis::RightY)) {
                label += binding.negative ? " up" : " down";
            }
            // Triggers get no direction, so "-pad:lefttrigger" still reads "Pad left trigger".
            return label;
        }
    }
    return "?";
}

// Shorter than bindingLabel also in what it tells: the sign of the binding is ignored, so both
// directions and both axes of the left stick read "L stick".
std::string bindingSign(const InputBinding& binding) {
    static const char* const padButtons[kPadButtonCount] = {"A",     "B",    "X",  "Y",  "Back", "Guide", "Start",
                                                            "LS",    "RS",   "LB", "RB", "Up",   "Down",  "Left",
                                                            "Right", "Misc", "P1", "P2", "P3",   "P4",    "Pad"};
    static const char* const padAxes[kPadAxisCount] = {"L stick", "L stick", "R stick", "R stick", "LT", "RT"};
    static const char* const mouseButtons[kMouseButtonCount] = {"LMB", "RMB", "MMB"};
    switch (binding.source) {
        case BindingSource::Keyboard: {
            std::string name = keyName(binding.code);
            // The side of a modifier matters little on a sign the size of a key cap.
            for (const char* side : {"left ", "right "}) {
                // rfind with position 0 tests for a prefix. The space in it matters: "left ctrl"
                // is cut to "ctrl", while the arrow key "left" has no space and keeps its name.
                if (name.rfind(side, 0) == 0) name = name.substr(std::string(side).size());
            }
            if (name == "page up") return "PgUp";
            if (name == "page down") return "PgDn";
            if (name == "escape") return "Esc";
            if (name == "backspace") return "Bksp";
            // The keypad key is named "enter" and is capitalised below, so both Enter keys show
            // the same sign.
            if (name == "return") return "Enter";
            return capitalised(name);
        }
        case BindingSource::Mouse:
            return binding.code >= 0 && binding.code < kMouseButtonCount ? mouseButtons[binding.code] : "Mouse";
        case BindingSource::PadButton:
            return binding.code >= 0 && binding.code < kPadButtonCount ? padButtons[binding.code] : "Pad";
        case BindingSource::PadAxis: return binding.code >= 0 && binding.code < kPadAxisCount ? padAxes[binding.code] : "Stick";
    }
    return "?";
}

}  // namespace platform
