#pragma once
// The "development" section: switches and aids for developers and tests, all off when shipped.
// Game modules add their own switches to it (through SettingsSchema::addBool and the like);
// this declares the section so the shipped file may carry it.
#include "platform/settings/settings_schema.h"

namespace platform {

void declareDevelopmentSettings(SettingsSchema& schema);

}  // namespace platform
