/*
 * Compares the x of an enemy body entering the trigger with the hitman's and starts the director's
 * flash for that side, doing nothing if the director or hitman is missing.
 */
#include "match/MiddleEnemyIndicatorScript.h"

#include "match/MasterScript.h"
#include "platform/physics/collider.h"
#include "player/Player1Controls.h"

namespace match {

void MiddleEnemyIndicatorScript::onTriggerEnter(platform::Collider& other) {
    MasterScript* director = master.get();
    if (director == nullptr || other.object().layer() != kEnemyBodyLayer) return;
    player::Player1Controls* hitman = director->P1Script.get();
    if (hitman == nullptr) return;
    const float enemyX = other.object().position().x;
    const float playerX = hitman->object().position().x;
    // Both comparisons are strict, so an equal x starts no flash.
    if (enemyX > playerX) startSequence(director->MiddleEnemyIndicatorRight());
    if (enemyX < playerX) startSequence(director->MiddleEnemyIndicatorLeft());
}

}  // namespace match
