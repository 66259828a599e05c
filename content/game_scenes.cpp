/*
 * Gives the engine the menu as a single build step and the level as the list levelBuildSteps()
 * returns.
 */
#include "content/game_scenes.h"

#include "content/level_scene.h"
#include "content/main_menu.h"
#include "platform/core/engine.h"

namespace content {

void registerGameScenes(platform::Engine& engine) {
    engine.registerScene(kMainMenuScene, "MainMenu", {buildMainMenu});
    engine.registerScene(kLevelScene, "Level", levelBuildSteps());
}

}  // namespace content
