// Shooting, hit zones and ammunition of the hitman's controller.
#include "player/Player1Controls.h"

namespace player {

void Player1Controls::ammoCounterTexts() {}
void Player1Controls::reloadAndShotRay() {}
void Player1Controls::spendShot() {}
void Player1Controls::aimProbes() {}

}  // namespace player
