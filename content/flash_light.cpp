#include "content/flash_light.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/light.h"

namespace content {

void FlashLight::onLateUpdate() {
    platform::Light* light = object().getComponent<platform::Light>();
    if (light == nullptr) return;
    const platform::ParticleSystem* source = flash.get();
    float left = 0.0f;  // what is left of the youngest particle's life, 0..1
    if (source != nullptr) {
        for (const platform::Particle& p : source->particles()) left = std::max(left, 1.0f - p.age / p.lifetime);
    }
    // Off between shots, so the lamps' shading pays for it only while it shines.
    light->setEnabled(left > 0.0f);
    light->intensity = peakIntensity * left;
}

}  // namespace content
