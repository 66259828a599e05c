/*
 * Computes where each raindrop is, how strong it looks and which way the rain falls, from the
 * drop's index, the time and the settings alone. A different salt per property keeps a drop's
 * place, speed, phase and shade unrelated.
 */
#include "platform/render/rain_volume.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace platform {
namespace {

float hash01(uint32_t i, uint32_t salt) {
    uint32_t h = i * 2654435761u ^ salt * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

void RainVolume::onCreate() { registerDrawable(*this, RenderKind::Rain); }

Vec3 RainVolume::dropPosition(int i, float t) const {
    const uint32_t u = static_cast<uint32_t>(i);
    const float speed = fallSpeed * (0.8f + 0.4f * hash01(u, 3));
    // The hashed phase staggers the drops. At speed 13 in a box 14 high, phase 7 and t = 1 give
    // 20, wrapped to 6 below the top.
    const float travel = size.y > 0.0f ? std::fmod(t * speed + hash01(u, 4) * size.y, size.y) : 0.0f;
    const float fallTime = speed > 0.0f ? travel / speed : 0.0f;
    Vec3 local((hash01(u, 1) - 0.5f) * size.x, size.y * 0.5f - travel, (hash01(u, 2) - 0.5f) * size.z);
    local.x += wind * fallTime;
    // Wrap sideways drift back into the box.
    if (size.x > 0.0f) local.x = std::fmod(local.x + size.x * 1.5f + size.x * 100.0f, size.x) - size.x * 0.5f;
    return object().transformPoint(local);
}

float RainVolume::dropShade(int i) const { return 1.0f - variation * hash01(static_cast<uint32_t>(i), 5); }

Vec3 RainVolume::fallDirection() const { return normalizedOrZero(object().transformDirection(Vec3(wind, -fallSpeed, 0.0f))); }

}  // namespace platform
