// Touch and keyboard input of the hitman's controller.
#include "player/Player1Controls.h"

namespace player {

void Player1Controls::PhoneControlsMoving() {}
void Player1Controls::PhoneControlsShooting() {}
void Player1Controls::FireButton() {}
void Player1Controls::FireMoveStop() {}
void Player1Controls::mouseToVector() {}
void Player1Controls::walkButton() {}

}  // namespace player
