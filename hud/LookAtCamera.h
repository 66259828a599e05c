#pragma once
// Turns its object to face the main camera every frame, world up kept up (the glows round the
// lamps, which must look round from wherever the camera stands).
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Camera;
}

namespace hud {

class LookAtCamera : public platform::ComponentOf<LookAtCamera> {
public:
    void onUpdate() override;

private:
    platform::Ref<platform::Camera> camera_;  // the main camera, found when first needed
};

}  // namespace hud
