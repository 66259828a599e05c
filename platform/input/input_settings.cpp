#include "platform/input/input_settings.h"

#include "platform/input/input_binding.h"

namespace platform {

const std::map<std::string, std::vector<std::string>>& defaultBindings() {
    // Keyboard and pad side by side. Vertical axes read up as positive (SDL's sticks read down).
    static const std::map<std::string, std::vector<std::string>> bindings = {
        {"LASVP1", {"-pad:lefty", "key:w", "-key:s"}},
        {"RSCP1", {"pad:rightstick", "key:left shift"}},
        {"AP1", {"pad:a", "key:return", "key:space"}},
        {"BP1", {"pad:b", "key:backspace"}},
        {"Cancel", {"pad:b", "key:escape"}},
        {"Ctrl", {"pad:leftshoulder", "key:left ctrl", "key:right ctrl"}},
        {"Submit", {"pad:start", "key:p"}},
        {"Escape", {"key:escape", "pad:back"}},
        {"Reset", {"key:f9"}},
        {"RT", {"pad:righttrigger", "mouse:right"}},
        {"RBP1", {"pad:rightshoulder", "key:r"}},
        {"RASVP1", {"-pad:righty", "key:page up", "-key:page down"}},
        // Desktop and pad controls in play: the HUD's buttons, and the swipe gestures.
        {"Fire", {"key:j", "pad:righttrigger"}},
        {"Focus", {"key:f", "pad:y"}},
        {"ActionMode", {"key:g", "pad:lefttrigger"}},
        {"Grab", {"key:h", "pad:x"}},
        {"Execute", {"key:k", "pad:rightshoulder"}},
        {"GestureWalkRight", {"key:d", "pad:dpright"}},
        {"GestureWalkLeft", {"key:a", "pad:dpleft"}},
        {"GestureSprintRight", {"key:e"}},
        {"GestureSprintLeft", {"key:q"}},
        {"GestureSprint", {"pad:leftstick"}},
        {"GestureStop", {"key:x", "pad:dpdown"}},
        {"GestureFocus", {"key:z", "pad:dpup"}},
        // Menu navigation between selectable widgets.
        {"Horizontal", {"pad:leftx", "pad:dpright", "-pad:dpleft", "key:right", "-key:left", "key:d", "-key:a"}},
        {"Vertical", {"-pad:lefty", "pad:dpup", "-pad:dpdown", "key:up", "-key:down", "key:w", "-key:s"}},
    };
    return bindings;
}

void declareInputSettings(SettingsSchema& schema) {
    schema.addFloat(kInputSection, "padDeadZone", 0.2f, 0.0f, 0.9f);
    schema.addBool(kInputSection, "mouseActsAsTouch", true);
    // The mouse's position aims from the player's figure instead of dragging the stick.
    schema.addBool(kInputSection, "mouseAim", false);
    std::map<std::string, SettingValue> defaults;
    for (const auto& [name, list] : defaultBindings()) defaults[name] = list;
    EntryCheck check = [](const std::string& /*name*/, const SettingValue& value) -> std::optional<std::string> {
        const auto* list = std::get_if<std::vector<std::string>>(&value);
        if (list == nullptr) return std::nullopt;  // the type check has already spoken
        for (const std::string& text : *list) {
            std::string what;
            if (!parseBinding(text, &what)) return expectedGot(what, text);
        }
        return std::nullopt;
    };
    schema.addOpenSection(kBindingsSection, SettingType::StringList, defaults, {}, check);
}

}  // namespace platform
