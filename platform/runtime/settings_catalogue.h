#pragma once
// Every setting the engine services declare. The game adds its own on top.
#include "platform/settings/settings_schema.h"

namespace platform {

SettingsSchema engineSettingsSchema();

}  // namespace platform
