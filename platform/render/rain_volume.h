#pragma once
// Rain: streaks falling through a box (outside the windows). Shown or hidden as a whole with its
// object. Drops are a pure function of their index and the clock, so rain costs no state and
// looks the same in every run.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

class RainVolume : public ComponentOf<RainVolume> {
public:
    Vec3 size{30.0f, 14.0f, 4.0f};  // the box, centred on the object
    int dropCount = 700;
    float fallSpeed = 13.0f;  // units per second
    float streakLength = 0.55f;
    float streakWidth = 0.018f;
    float wind = -1.8f;  // sideways drift along x, units per second
    Vec4 color{0.55f, 0.65f, 0.85f, 0.35f};
    // Drawn along each streak from its tail to its head (a fading tail reads as falling); plain
    // when none.
    TexturePtr texture;
    // Each drop's own share of the colour and width, from 1 - variation to 1: the nearer and
    // farther drops of a sheet of rain.
    float variation = 0.0f;

    void onCreate() override;
    // World position of the head of drop i at time t (seconds).
    Vec3 dropPosition(int i, float t) const;
    // Drop i's share of the colour and the width (1 - variation .. 1).
    float dropShade(int i) const;
    // The streak's direction of travel (unit).
    Vec3 fallDirection() const;
};

}  // namespace platform
