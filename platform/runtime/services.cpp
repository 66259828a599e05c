#include "platform/runtime/services.h"

#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"

namespace platform {

std::string installEngineServices(Engine& engine, Settings& settings, ProfileStore& store, const ServiceOptions& options) {
    (void)options;
    engine.setService<Settings>(&settings);
    engine.setService<ProfileStore>(&store);
    return {};
}

}  // namespace platform
