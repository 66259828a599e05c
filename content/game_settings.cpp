#include "content/game_settings.h"

#include "platform/runtime/settings_catalogue.h"

namespace content {

platform::SettingsSchema gameSettingsSchema() {
    platform::SettingsSchema schema = platform::engineSettingsSchema();
    return schema;
}

}  // namespace content
