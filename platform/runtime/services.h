#pragma once
// Installs the engine services into an engine in frame order, and keeps the ones that are not
// modules (settings, the profile store) where components can find them.
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace platform {

class Engine;
class Settings;
class ProfileStore;

struct ServiceOptions {
    bool window = false;             // open a window and a sound device; false runs headless
    bool offscreenPictures = false;  // headless, but draw offscreen (screenshots)
    // A headless run's screen, in pixels: what input, the interface and the game see, and the
    // size offscreen pictures are drawn at, so a seeded run plays the same drawn or not.
    Vec2 headlessScreenSize{1920.0f, 1080.0f};
};

// The settings and the store must outlive the engine. Returns an error text when a service
// cannot start (a window that cannot open, a shader that does not build); empty on success.
std::string installEngineServices(Engine& engine, Settings& settings, ProfileStore& store, const ServiceOptions& options);

}  // namespace platform
