#include "platform/render/screen_effects.h"

#include <cmath>

namespace platform {

namespace {

// A point's offset from the middle of the screen in picture units (the screen's height is 1,
// as in the screen pass), and its squared length there.
struct Centred {
    Vec2 offset;
    float aspect;
    float radius2() const { return offset.x * offset.x * aspect * aspect + offset.y * offset.y; }
};

Centred centred(const Vec2& point, const Vec2& screenSize) {
    return {Vec2(point.x / screenSize.x - 0.5f, point.y / screenSize.y - 0.5f), screenSize.x / screenSize.y};
}

Vec2 toPixels(const Vec2& offset, const Vec2& screenSize) { return (offset + Vec2(0.5f)) * screenSize; }

}  // namespace

// The screen pass reads the unbent picture at 0.5 + c (1 + k r²) / (1 + k / 2) for the bent
// pixel at 0.5 + c; the radial blur's first lookup is that point, the others trail inwards.
Vec2 LensDistortionBlur::unbentPoint(const Vec2& shown, const Vec2& screenSize) const {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return shown;
    const Centred c = centred(shown, screenSize);
    const float k = distortion;
    return toPixels(c.offset * ((1.0f + k * c.radius2()) / (1.0f + k * 0.5f)), screenSize);
}

Vec2 LensDistortionBlur::bentPoint(const Vec2& unbent, const Vec2& screenSize) const {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return unbent;
    // The bend moves a point along its line from the middle: the bent point is s times the
    // unbent offset, where s (1 + k r² s²) = 1 + k / 2 for the unbent offset's r². Newton's steps
    // from s = 1 find it (the left side only grows with s for a barrel bend, k >= 0).
    const Centred u = centred(unbent, screenSize);
    const float k = distortion, a = k * u.radius2(), goal = 1.0f + k * 0.5f;
    float s = 1.0f;
    for (int i = 0; i < 8; ++i) {
        const float slope = 1.0f + 3.0f * a * s * s;
        if (slope <= 1e-6f) break;
        s -= (s * (1.0f + a * s * s) - goal) / slope;
    }
    return toPixels(u.offset * s, screenSize);
}

}  // namespace platform
