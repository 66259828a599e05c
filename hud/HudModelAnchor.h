#pragma once
// Holds a small 3D model (the ammunition display's cartridges) in the main camera's view over a
// node of the HUD: every frame after all updates its object takes the camera's rotation and
// stands where the node's centre is seen, at the depth that makes `modelHeight` world units
// cover the node's height, so the model is as large as the node on every screen shape and
// follows it wherever the layout and the widening put it.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace hud {

class HudModelAnchor : public platform::ComponentOf<HudModelAnchor> {
public:
    platform::Ref<platform::Camera> camera;       // scene
    platform::Ref<platform::RectTransform> node;  // scene: the HUD node the model covers
    float modelHeight = 0.2f;                     // world units the node's height stands for

    void onLateUpdate() override;
    // Places the object now (the level calls it once built, so the first frame shows it right).
    void place();
};

}  // namespace hud
