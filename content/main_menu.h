#pragma once
// Scene 0, the main menu: its camera carrying `MainMenuScript` and `MenuPages`, and its pages
// read from assets/ui/main_menu.json, wired to the menu's handlers.
namespace platform {
class Scene;
}

namespace content {

void buildMainMenu(platform::Scene& scene);

}  // namespace content
