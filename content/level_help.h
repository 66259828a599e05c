#pragma once
// What tells a player which control does what, put on the level's interface: the key signs on
// the HUD's buttons, the controls card of a first run and the frame-rate counter (laid out from
// assets/ui/help.json), and the verdict's prompts, which name the key or pad button that carries
// on.
namespace platform {
class Scene;
}

namespace content {

struct LevelHud;
struct LevelPanels;

void buildLevelHelp(platform::Scene& scene, const LevelHud& hud, const LevelPanels& panels);

// The frame-rate counter alone, for the main menu.
void buildFrameRateCounter(platform::Scene& scene);

}  // namespace content
