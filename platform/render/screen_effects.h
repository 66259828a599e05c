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

// Barrel distortion with a blur that grows towards the edges (focus mode).
class LensDistortionBlur : public ComponentOf<LensDistortionBlur> {
public:
    float distortion = 0.25f;
    float blur = 0.6f;  // 0..1
};

}  // namespace platform
