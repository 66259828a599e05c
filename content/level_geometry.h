#pragma once
// The floor of the building the hitman holds: ground, platforms and cover, walls, windows with
// the rain behind them, lamps, the sun and the fill light.
namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace content {

inline constexpr float kLevelHalfWidth = 34.0f;

struct LevelGeometry {
    platform::Object* sun = nullptr;   // shadows on
    platform::Object* fill = nullptr;  // shadows off
    platform::Object* rain = nullptr;
};

LevelGeometry buildLevelGeometry(platform::Scene& scene);

}  // namespace content
