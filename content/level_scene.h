#pragma once
// The level (scene 1, "Level"): the building's floor, the hitman, the gunman template, the
// match director, the camera and the HUD, wired together.
#include <vector>

#include "platform/core/engine.h"

namespace content {

// The level's build steps, so the menu can load it in the background.
std::vector<platform::SceneBuildStep> levelBuildSteps();

}  // namespace content
