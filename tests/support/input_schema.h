#pragma once
// The input section as a game declares it, with a few named inputs bound the way the game binds
// them, for tests of the input service and the interface toolkit on their own.
#include "platform/input/input_settings.h"
#include "platform/settings/settings_schema.h"

namespace inputtest {

inline const platform::BindingTable& fixtureBindings() {
    static const platform::BindingTable bindings = {
        {"LASVP1", {"-pad:lefty", "key:w", "-key:s"}},
        {"AP1", {"pad:a", "key:return", "key:space"}},
        {"BP1", {"pad:b", "key:backspace"}},
        {"Cancel", {"pad:b", "key:escape"}},
        {"Ctrl", {"pad:leftshoulder", "key:left ctrl", "key:right ctrl"}},
        {"Submit", {"pad:start", "key:p"}},
        {"RT", {"pad:righttrigger", "mouse:right"}},
        {"RASVP1", {"-pad:righty", "key:page up", "-key:page down"}},
        {"Horizontal", {"pad:leftx", "pad:dpright", "-pad:dpleft", "key:right", "-key:left", "key:d", "-key:a"}},
        {"Vertical", {"-pad:lefty", "pad:dpup", "-pad:dpdown", "key:up", "-key:down", "key:w", "-key:s"}},
    };
    return bindings;
}

inline platform::SettingsSchema inputSchema() {
    platform::SettingsSchema schema;
    platform::declareInputSettings(schema);
    platform::addDefaultBindings(schema, fixtureBindings());
    return schema;
}

}  // namespace inputtest
