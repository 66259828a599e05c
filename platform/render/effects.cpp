#include "platform/render/effects.h"

#include <algorithm>

#include "platform/render/rain_volume.h"

namespace platform {

Object& buildRain(Scene& scene, const Vec3& size, Object* parent) {
    Object& root = scene.createObject("Rain", parent);
    RainVolume& rain = root.addComponent<RainVolume>();
    rain.size = size;
    rain.dropCount = static_cast<int>(std::clamp(size.x * size.y * 4.0f, 50.0f, 2500.0f));
    // Bright heads with fading tails, some drops fainter and finer than others, so the sheet
    // reads as falling rain with depth in front of the lit windows rather than as hatching.
    static const TexturePtr streak = makeGradientTexture(Vec4(1.0f), Vec4(1.0f, 1.0f, 1.0f, 0.1f), 32);
    rain.texture = streak;
    rain.color = {0.68f, 0.76f, 0.95f, 0.5f};
    rain.streakWidth = 0.024f;
    rain.streakLength = 0.7f;
    rain.variation = 0.55f;
    return root;
}

}  // namespace platform
