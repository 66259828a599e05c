/*
 * Compares the pistol's rounds with last frame's count and resets the display's bullets on a rise;
 * onStart takes the first count to compare against.
 */
#include "hud/AmmoRefillReset.h"

#include "hud/AmmoAnimationArray.h"
#include "player/Player1Controls.h"

namespace hud {

void AmmoRefillReset::onStart() {
    if (const player::Player1Controls* p = player.get()) lastAmmo_ = p->ammo;
}

void AmmoRefillReset::onUpdate() {
    const player::Player1Controls* p = player.get();
    if (p == nullptr) return;
    if (p->ammo > lastAmmo_) {
        if (AmmoAnimationArray* row = display.get()) row->resetBullets();
    }
    lastAmmo_ = p->ammo;
}

}  // namespace hud
