#pragma once
// The pause menu over the level (assets/ui/pause.json): the pause button, the menu page with
// RESUME, OPTIONS, CONTROLS, RESTART and MAIN MENU, the options page with the five switches and
// the controls page, wired to the match director.
namespace platform {
class Scene;
}
namespace match {
class MasterScript;
}

namespace content {

void buildPauseMenu(platform::Scene& scene, match::MasterScript& master);

}  // namespace content
