#pragma once
// The laser sight bought in the shop: an animated textured line from the pistol to what it
// points at, with a red dot on the surface it meets. The line follows the pistol, or the aim
// itself in melee and, while an animation state asks for it, on gunmen further off than
// useAimFollowDistance. It is placed every frame and shown exactly while laserEnabled.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace platform {
class LineRenderer;
}
namespace player {
class Player1Controls;
}

namespace hud {

class LaserLineScript : public platform::ComponentOf<LaserLineScript> {
public:
    // Level geometry and the gunmen's body parts (layers 10 and 15).
    static constexpr uint32_t kLaserMask = 0x8400;
    static constexpr float kRayLength = 100.0f;
    static constexpr float kShotLift = 0.01f;  // the dot steps off the surface in a shot's frame

    platform::Ref<player::Player1Controls> player;       // scene
    std::vector<platform::TexturePtr> laserSprites;      // scene: the animation's frames, 9 or more
    platform::MaterialPtr mat;                           // scene: the line's material, its texture animated
    float animationSpeed = 0.05f;                        // seconds of scaled time per frame
    float useAimFollowDistance = 6.0f;                   // units to the aimed gunman beyond which the aim leads
    bool laserEnabled = false;                           // shown; set by the hitman once the laser is bought
    bool useAimFollow = false;                           // set while an animation state of the hitman asks for it
    platform::Ref<platform::LineRenderer> lineRenderer;  // scene
    std::array<platform::Vec3, 2> linePositions{platform::Vec3(0.0f), platform::Vec3(0.0f)};

    void onStart() override;
    void onUpdate() override;
    void LaserEnabled();
    platform::Sequence animateTexture();
    // The direction the line takes this frame (rules 1 to 3 of its placement).
    platform::Vec3 laserDirection() const;
};

}  // namespace hud
