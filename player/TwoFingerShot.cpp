/*
 * Forwards each late update to the controls found on the same object, doing nothing while that
 * reference is empty.
 */
#include "player/TwoFingerShot.h"

#include "platform/core/object.h"
#include "player/Player1Controls.h"

namespace player {

void TwoFingerShot::onCreate() { player = object().getComponent<Player1Controls>(); }

void TwoFingerShot::onLateUpdate() {
    Player1Controls* p = player.get();
    if (p != nullptr) p->PhoneControlsShooting();
}

}  // namespace player
