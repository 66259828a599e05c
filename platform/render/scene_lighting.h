#pragma once
// The light every surface gets without a lamp (a sky above, a floor bounce below) and the haze
// that swallows the distance. One per scene; the renderer uses the first it finds.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class SceneLighting : public ComponentOf<SceneLighting> {
public:
    Vec3 ambientSky{0.16f, 0.17f, 0.24f};
    Vec3 ambientGround{0.07f, 0.06f, 0.06f};
    Vec3 fogColor{0.03f, 0.035f, 0.06f};
    float fogDensity = 0.02f;      // per unit of distance
    float shadowDistance = 30.0f;  // the sun's shadows reach this far from the camera
    // Light from behind the figures (the city's glow through the windows), on materials with a
    // rim share: it outlines their silhouettes against the room.
    Vec3 rimColor{0.0f};

    void onCreate() override;
};

}  // namespace platform
