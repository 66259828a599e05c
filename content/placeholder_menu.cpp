/*
 * Builds a scene with a camera and a laid-out page whose start button loads the level scene.
 */
#include "content/placeholder_menu.h"

#include "content/game_scenes.h"
#include "content/ui_layouts.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace content {

using namespace platform;

void buildPlaceholderMenu(Scene& scene) {
    Object& camera = scene.createObject("Main Camera");
    camera.addComponent<Camera>();
    camera.setPosition({0.0f, 0.0f, -10.0f});

    const UiLayout* layout = gameLayout("placeholder_menu");
    // Without its layout the scene keeps just the camera, with no button to leave it by.
    if (layout == nullptr) return;
    const UiNodes nodes = buildUiLayout(scene, *layout);
    if (Button* start = nodes.get<Button>("StartRunButton")) {
        Engine* engine = &scene.engine();
        // The handler holds the engine, not the scene it is about to leave.
        start->onClick.add([engine] { engine->loadScene(kLevelScene); });
    }
}

}  // namespace content
