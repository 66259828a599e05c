/*
 * Places its object before the camera so that it appears over a HUD node, taking the depth from
 * the node's height in pixels and the direction from a ray through its centre.
 */
#include "hud/HudModelAnchor.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace hud {

void HudModelAnchor::onLateUpdate() { place(); }

void HudModelAnchor::place() {
    const platform::Camera* lens = camera.get();
    const platform::RectTransform* rect = node.get();
    const auto* input = engine().service<platform::InputModule>();
    if (lens == nullptr || rect == nullptr || input == nullptr || !rect->laidOut()) return;
    const platform::Vec2 screen = input->screenSize();
    const auto corners = rect->corners();  // window pixels: top-left, top-right, bottom-right, bottom-left
    const float heightPx = std::abs(corners[3].y - corners[0].y);
    if (screen.y <= 0.0f || heightPx <= 0.0f) return;
    const float tanHalf = std::tan(lens->fieldOfView * 0.5f * platform::kDegToRad);
    // The view is 2 * depth * tanHalf units high. With a 90 degree field, a 1080 pixel screen, a
    // 108 pixel node and modelHeight 0.2, the depth is 1.
    const float depth = modelHeight * screen.y / (heightPx * 2.0f * tanHalf);
    const platform::Vec3 centre = rect->centre();
    const platform::Ray ray = lens->screenPointToRay(platform::Vec2(centre.x, centre.y), screen);
    const platform::Object& eye = lens->object();
    // Depth runs along the camera's forward, but an off-centre ray slants, so it must travel depth
    // / along to get there.
    const float along = glm::dot(ray.direction, eye.forward());
    if (along <= 0.0f) return;
    object().setPositionAndRotation(ray.origin + ray.direction * (depth / along), eye.rotation());
}

}  // namespace hud
