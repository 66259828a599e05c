#pragma once
// An engine header that knows the game three ways; the engine seam check must name each.
#include "player/Player1Controls.h"

void aimAt(Player1Controls& shooter);  // the hitman fires
