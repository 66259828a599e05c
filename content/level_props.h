#pragma once
// The level's small dressings and the hitman's laser sight: the laser line and its red dot, the
// practice targets with their clings and the scuff a shot leaves on them, and the ceiling fans.
namespace platform {
class Object;
class Scene;
}  // namespace platform
namespace player {
class Player1Controls;
}

namespace content {

// The laser sight at the pistol's muzzle marker, wired to the hitman (`laser`, `redDot`).
void buildLaserSight(platform::Scene& scene, player::Player1Controls& controls);
// Two steel plates tagged "Target" hanging high over the floor, clear of the gunmen's lines of
// fire, ringing with ClingSounds; the hitman's TargetSpark becomes a spark with a scuff that
// fades away.
void buildPracticeTargets(platform::Scene& scene, player::Player1Controls& controls);
// Fans turning under the ceiling between the lamps.
void buildCeilingFans(platform::Scene& scene);

}  // namespace content
