// Movement, aiming and facing of the hitman's controller.
#include "player/Player1Controls.h"

namespace player {

void Player1Controls::movementSprintAndGait() {}
void Player1Controls::pinToPlane() {}
void Player1Controls::runAndShootClock() {}
void Player1Controls::aimAndReticule() {}
void Player1Controls::reticuleFacingAndTurns() {}

}  // namespace player
