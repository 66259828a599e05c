/*
 * Picks one of the hitman's two hit points each frame and eases the object toward it.
 */
#include "match/SmoothFollow.h"

#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "player/Player1Controls.h"

namespace match {

void SmoothFollow::onUpdate() {
    const player::Player1Controls* player = p1Script.get();
    if (player == nullptr) return;
    const MasterScript* director = master.get();
    const bool executing = director != nullptr && director->ExecutecamIsOn;
    // Without a director it falls back to the aim point. `currentVelocity` persists between
    // frames, even when the source switches.
    Target = executing ? player->handgunHit.point : player->AIMhit.point;
    object().setPosition(platform::smoothDamp(object().position(), Target, currentVelocity, kSmoothTime, time().deltaTime()));
}

}  // namespace match
