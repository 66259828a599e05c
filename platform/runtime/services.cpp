#include "platform/runtime/services.h"

#include "platform/ads/house_advert.h"
#include "platform/anim/animation_module.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"
#include "platform/ui/ui_module.h"

namespace platform {

std::string installEngineServices(Engine& engine, Settings& settings, ProfileStore& store, const ServiceOptions& options) {
    engine.setService<Settings>(&settings);
    engine.setService<ProfileStore>(&store);

    // Modules run their hooks in the order they are added: input first, the interface before
    // the renderer (it fills the draw list the renderer draws).
    InputOptions input;
    input.useSdl = options.window;
    input.settings = &settings;
    installInput(engine, input);
    installDevice(engine, options.window);
    installPhysics(engine);
    installAnimation(engine);
    installAudio(engine, options.window);
    installUi(engine);
    // After the interface: a skip pressed on the card closes it in the same frame's input step.
    installHouseAdvert(engine);
    if (options.window || options.offscreenPictures) {
        RendererOptions renderer;
        renderer.offscreen = !options.window;
        renderer.settings = &settings;
        if (std::string error = installRenderer(engine, renderer); !error.empty()) return error;
    }
    return {};
}

}  // namespace platform
