#pragma once
// Gives the hitman built by content/ what his shots need: his audio source, the pistol's
// sounds and muzzle effects, and the impact effects copied where a shot lands.
#include "content/hitman.h"

namespace player {

class Player1Controls;

// Call once, on the level's hitman, before the scene's first frame.
void attachShootingGear(Player1Controls& controls, const content::Hitman& hitman);

}  // namespace player
