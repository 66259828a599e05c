#include "platform/input/input_binding.h"

#include "platform/input/controls.h"

namespace platform {

std::optional<InputBinding> parseBinding(std::string_view text, std::string* complaint) {
    auto fail = [&](const std::string& why) -> std::optional<InputBinding> {
        if (complaint != nullptr) *complaint = why;
        return std::nullopt;
    };
    InputBinding binding;
    std::string_view rest = text;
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

}  // namespace platform
