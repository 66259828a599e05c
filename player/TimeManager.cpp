/*
 * Switches the engine clock between slowed, normal and nearly frozen; the fixed step shrinks with
 * the slow scale, 0.25 * 0.02 = 0.005, and returns to the value read at start.
 */
#include "player/TimeManager.h"

#include "platform/core/engine.h"

namespace player {

void TimeManager::onStart() { originalFixedDeltaTime = engine().time().fixedDeltaTime(); }

void TimeManager::DoSlowmotion() {
    platform::Time& clock = engine().time();
    clock.setTimeScale(slowdownFactor);
    clock.setFixedDeltaTime(clock.timeScale() * 0.02f);
}

void TimeManager::DoNormalmotion() {
    platform::Time& clock = engine().time();
    clock.setTimeScale(1.0f);
    clock.setFixedDeltaTime(originalFixedDeltaTime);
}

void TimeManager::DoStopTime() { engine().time().setTimeScale(0.000001f); }

}  // namespace player
