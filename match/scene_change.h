#pragma once
// Leaving the level: the scene indices, the clean-up before a scene change and the wait in real
// time before the load. The pause menu's "MAIN MENU" and "RESTART" use them, and so may any
// screen that leaves a scene (the main menu starting a run, the verdict going home).
#include "platform/core/sequence.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace match {

inline constexpr int kMainMenuScene = 0;
inline constexpr int kLevelScene = 1;
// A small development range, reached only by the development key "Reset"; when no scene is
// registered under it the engine logs one line and nothing changes.
inline constexpr int kDevelopmentScene = 2;

// The hitman, the gunmen, their ragdolls and loose guns go with the roots of their rigid
// bodies, so nothing of the fight moves on during the wait. Templates stay.
void destroyRigidBodyRoots(platform::Scene& scene);

// Waits `seconds` of real time (the level may stand at a near-zero time scale) and then loads
// the scene `index`, replacing the current one. Run it on a component that is not destroyed by
// the clean-up above.
platform::Sequence loadSceneAfterRealWait(platform::Engine& engine, int index, double seconds = 0.1);

}  // namespace match
