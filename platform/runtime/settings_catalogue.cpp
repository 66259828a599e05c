/*
 * Builds one schema by handing the same object to each service's declare function in turn and
 * returns it by value, so a call yields a fresh schema that the game can extend with its own
 * settings.
 */
#include "platform/runtime/settings_catalogue.h"

#include "platform/ads/advert_service.h"
#include "platform/audio/audio_module.h"
#include "platform/input/input_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"
#include "platform/settings/development_settings.h"
#include "platform/ui/ui_module.h"

namespace platform {

SettingsSchema engineSettingsSchema() {
    SettingsSchema schema;
    declareDevelopmentSettings(schema);
    declareWindowSettings(schema);
    declareRenderSettings(schema);
    declareInputSettings(schema);
    declareUiSettings(schema);
    declareAudioSettings(schema);
    declareAdvertSettings(schema);
    return schema;
}

}  // namespace platform
