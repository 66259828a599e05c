#pragma once
// Installs the engine services into an engine in frame order, and keeps the ones that are not
// modules (settings, the profile store) where components can find them.
#include <memory>
#include <string>

namespace platform {

class Engine;
class Settings;
class ProfileStore;

struct ServiceOptions {
    bool window = false;             // open a window and a sound device; false runs headless
    bool offscreenPictures = false;  // headless, but draw offscreen (screenshots)
};

// The settings and the store must outlive the engine. Returns an error text when a service
// cannot start (a window that cannot open, a shader that does not build); empty on success.
std::string installEngineServices(Engine& engine, Settings& settings, ProfileStore& store, const ServiceOptions& options);

}  // namespace platform
