#pragma once
// The brief light of a muzzle flash: a point light on the flash that is on only while the
// flash's particles show, brightest as they appear and fading with the youngest of them.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/particle_system.h"

namespace content {

class FlashLight : public platform::ComponentOf<FlashLight> {
public:
    platform::Ref<platform::ParticleSystem> flash;  // the flash it lights for
    float peakIntensity = 2.5f;

    void onLateUpdate() override;
};

}  // namespace content
