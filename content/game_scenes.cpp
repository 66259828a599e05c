#include "content/game_scenes.h"

#include "content/level_scene.h"
#include "platform/core/engine.h"

namespace content {

void registerGameScenes(platform::Engine& engine) {
    engine.registerScene(kMainMenuScene, "MainMenu", {[](platform::Scene& scene) { scene.createObject("Main Camera"); }});
    engine.registerScene(kLevelScene, "Level", levelBuildSteps());
}

}  // namespace content
