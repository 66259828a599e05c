#pragma once
// The level (scene 1, "Level"): the building's floor, the hitman, the gunman template, the
// match director, the camera and the HUD, wired together.
#include <vector>

#include "platform/core/engine.h"

namespace content {

// The level's build steps, so the menu can load it in the background.
std::vector<platform::SceneBuildStep> levelBuildSteps();

// Starts reading and painting, on threads of their own, what the level's steps read the first
// time in a process (the figures' animation, the interface layouts, the shop's pictures), so no
// step waits on a file. The menu starts it when a run is asked for; a level built without the
// menu reads each file where its step first asks for it.
void readLevelFilesAhead();

}  // namespace content
