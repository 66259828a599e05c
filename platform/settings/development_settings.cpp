/*
 * Adds the section by name alone; no key is declared here.
 */
#include "platform/settings/development_settings.h"

namespace platform {

void declareDevelopmentSettings(SettingsSchema& schema) { schema.addSection("development"); }

}  // namespace platform
