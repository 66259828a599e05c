#include "platform/input/input_settings.h"

#include "platform/input/input_binding.h"

namespace platform {

void declareInputSettings(SettingsSchema& schema) {
    schema.addFloat(kInputSection, "padDeadZone", 0.2f, 0.0f, 0.9f);
    schema.addBool(kInputSection, "mouseActsAsTouch", true);
    // A mouse moved over the scene aims from the player's figure; the stick still takes touches.
    schema.addBool(kInputSection, "mouseAim", true);
    EntryCheck check = [](const std::string& /*name*/, const SettingValue& value) -> std::optional<std::string> {
        const auto* list = std::get_if<std::vector<std::string>>(&value);
        if (list == nullptr) return std::nullopt;  // the type check has already spoken
        for (const std::string& text : *list) {
            std::string what;
            if (!parseBinding(text, &what)) return expectedGot(what, text);
        }
        return std::nullopt;
    };
    schema.addOpenSection(kBindingsSection, SettingType::StringList, {}, {}, check);
}

void addDefaultBindings(SettingsSchema& schema, const BindingTable& bindings) {
    std::map<std::string, SettingValue> defaults;
    for (const auto& [name, list] : bindings) defaults[name] = list;
    schema.addOpenDefaults(kBindingsSection, std::move(defaults));
}

}  // namespace platform
