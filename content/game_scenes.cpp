#include "content/game_scenes.h"

#include "content/level_scene.h"
#include "content/placeholder_menu.h"
#include "platform/core/engine.h"

namespace content {

void registerGameScenes(platform::Engine& engine) {
    engine.registerScene(kMainMenuScene, "MainMenu", {buildPlaceholderMenu});
    engine.registerScene(kLevelScene, "Level", levelBuildSteps());
}

}  // namespace content
