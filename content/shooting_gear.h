#pragma once
// Gives the hitman built by content/ what his shots need: his audio source, the pistol's
// sounds and muzzle effects, and the impact effects copied where a shot lands.
#include "content/hitman.h"

namespace player {
class Player1Controls;
}

namespace content {

// Call once, on the level's hitman, before the scene's first frame.
void attachShootingGear(player::Player1Controls& controls, const Hitman& hitman);

}  // namespace content
