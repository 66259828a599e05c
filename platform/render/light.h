#pragma once
// Lights. A directional light shines along its object's +z; the one that casts shadows is the
// sun (it gets the shadow map), one without is an additive fill. Point lights (lamps) light
// what lies within their range. Which lights are on follows their objects' active flags.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class LightType { Directional, Point };

class Light : public ComponentOf<Light> {
public:
    LightType type = LightType::Point;
    Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 8.0f;            // point lights
    bool castShadows = false;      // directional lights: the sun
    float shadowStrength = 0.85f;  // 0 no darkening .. 1 black shadows

    void onCreate() override;
};

}  // namespace platform
