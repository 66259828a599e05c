#pragma once
// Registers the game's scenes with the engine: 0 the main menu, 1 the level.
namespace platform {
class Engine;
}

namespace content {

inline constexpr int kMainMenuScene = 0;
inline constexpr int kLevelScene = 1;

void registerGameScenes(platform::Engine& engine);

}  // namespace content
