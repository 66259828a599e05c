#include "platform/render/effects.h"

#include <algorithm>

#include "platform/render/rain_volume.h"

namespace platform {

Object& buildRain(Scene& scene, const Vec3& size, Object* parent) {
    Object& root = scene.createObject("Rain", parent);
    RainVolume& rain = root.addComponent<RainVolume>();
    rain.size = size;
    rain.dropCount = static_cast<int>(std::clamp(size.x * size.y * 4.0f, 50.0f, 2500.0f));
    return root;
}

}  // namespace platform
