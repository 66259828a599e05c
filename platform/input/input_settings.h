#pragma once
// The input settings: the "input" section (pad dead zone, whether the mouse acts as a touch)
// and the open section "input.bindings", which maps each named button or axis to a list of
// bindings:  "AP1": ["pad:a", "key:return", "key:space"],  "Horizontal": ["key:right", "-key:left"].
#include <map>
#include <string>
#include <vector>

#include "platform/settings/settings_schema.h"

namespace platform {

inline constexpr const char* kInputSection = "input";
inline constexpr const char* kBindingsSection = "input.bindings";

void declareInputSettings(SettingsSchema& schema);

// The bindings the game ships with, name by name.
const std::map<std::string, std::vector<std::string>>& defaultBindings();

}  // namespace platform
