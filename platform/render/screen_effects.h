#pragma once
// Screen effects on the main camera's object, each switched on and off on its own (its enabled
// flag). The renderer applies the enabled ones in one pass over the finished picture.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Vignette : public ComponentOf<Vignette> {
public:
    float intensity = 0.45f;  // darkening at the corners, 0..1
    float smoothness = 0.5f;
    Vec3 color{0.0f};
};

// A coloured filter over the picture, as a warming or cooling lens filter.
class PhotoFilter : public ComponentOf<PhotoFilter> {
public:
    Vec3 color{1.0f, 0.62f, 0.3f};
    float density = 0.2f;  // 0 no change .. 1 full tint
};

// Icy edges creeping in from the borders of the screen.
class Frost : public ComponentOf<Frost> {
public:
    float amount = 0.2f;  // how far the ice reaches, 0..1
    Vec3 color{0.8f, 0.92f, 1.0f};
};

// Barrel distortion with a blur that grows towards the edges (focus mode). The bend is scaled so
// the picture's corners stay on screen, which enlarges its middle by 1 + distortion / 2 (an eighth
// at the default): a figure near the middle is drawn well away from where the projection puts it.
class LensDistortionBlur : public ComponentOf<LensDistortionBlur> {
public:
    float distortion = 0.25f;
    float blur = 0.6f;  // 0..1

    // Window pixels on a screen of the given size: the point of the unbent picture that the
    // bent one shows at `shown` (what the screen pass reads there) ...
    Vec2 unbentPoint(const Vec2& shown, const Vec2& screenSize) const;
    // ... and where the bent picture shows a point of the unbent one (its inverse).
    Vec2 bentPoint(const Vec2& unbent, const Vec2& screenSize) const;
};

}  // namespace platform
