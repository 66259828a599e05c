#include "platform/runtime/settings_catalogue.h"

#include "platform/settings/development_settings.h"

namespace platform {

SettingsSchema engineSettingsSchema() {
    SettingsSchema schema;
    declareDevelopmentSettings(schema);
    return schema;
}

}  // namespace platform
