#pragma once
// The HUD's ammunition display: eight small 3D cartridges held in the camera's view over the
// HUD node "AmmoDisplay/Cartridges", and the two spare-magazine icons of the layout, driven by
// hud/AmmoAnimationArray and stood up again whenever the pistol is refilled.
namespace platform {
class Object;
class Scene;
class RectTransform;
}  // namespace platform

namespace content {

struct AmmoDisplayNodes {
    platform::RectTransform* cartridges = nullptr;  // where the row is seen
    platform::Object* magazine1 = nullptr;
    platform::Object* magazine2 = nullptr;
};

// Builds the row on a root of its own (leaving the level destroys the roots of rigid bodies) and
// wires it to the hitman and the camera. Returns the display's root.
platform::Object& buildAmmoDisplay(platform::Scene& scene, const AmmoDisplayNodes& nodes, platform::Object& player,
                                   platform::Object& camera);

}  // namespace content
