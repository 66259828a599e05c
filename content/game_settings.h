#pragma once
// Every setting of the game: the engine's own, the game's key bindings and the game's sections.
#include "platform/settings/settings_schema.h"

namespace content {

platform::SettingsSchema gameSettingsSchema();

}  // namespace content
