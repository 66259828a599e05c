#pragma once
// The input settings: the "input" section (pad dead zone, whether the mouse acts as a touch)
// and the open section "input.bindings", which maps each named button or axis to a list of
// bindings:  "AP1": ["pad:a", "key:return", "key:space"],  "Horizontal": ["key:right", "-key:left"].
// The engine declares the section; the game brings the names and their default bindings.
#include <map>
#include <string>
#include <vector>

#include "platform/settings/settings_schema.h"

namespace platform {

inline constexpr const char* kInputSection = "input";
inline constexpr const char* kBindingsSection = "input.bindings";

// Name by name, the bindings of each named button or axis.
using BindingTable = std::map<std::string, std::vector<std::string>>;

void declareInputSettings(SettingsSchema& schema);

// The bindings a game ships with, as the defaults of the bindings section declared above.
void addDefaultBindings(SettingsSchema& schema, const BindingTable& bindings);

}  // namespace platform
