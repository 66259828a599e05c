// Focus, action mode and health of the hitman's controller.
#include "player/Player1Controls.h"

namespace player {

void Player1Controls::TurnOnFocus() {}
void Player1Controls::doactionmode() {}
void Player1Controls::FocusSystem() {}
void Player1Controls::actionPointText() {}
void Player1Controls::deathCheck() {}

}  // namespace player
