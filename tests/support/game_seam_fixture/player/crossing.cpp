// A game file that reaches into the wiring layer, for the game seam check's own test.
#include "content/hitman.h"
#include "player/Player1Controls.h"
