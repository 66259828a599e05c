#include "content/game_scenes.h"

#include "platform/core/engine.h"

namespace content {

void registerGameScenes(platform::Engine& engine) {
    // Each scene is built in steps, so the menu can load the level in the background.
    engine.registerScene(kMainMenuScene, "MainMenu", {[](platform::Scene& scene) { scene.createObject("Main Camera"); }});
    engine.registerScene(kLevelScene, "Level", {[](platform::Scene& scene) { scene.createObject("Main Camera"); }});
}

}  // namespace content
