#include "content/hole_mark.h"

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace content {

namespace {

constexpr float kFacesUp = 0.7f;  // the normal's height above which a surface counts as a floor

}  // namespace

void HoleMark::onCreate() {
    const platform::Object* hole = object().parent();
    // A hole carried by a body part (a hit on a gunman) moves with it and stays round.
    if (hole == nullptr || hole->parent() != nullptr) return;
    const platform::Vec3 normal = hole->forward();
    if (normal.y < kFacesUp) return;
    // Its face looks out along the normal (its own +z points into the surface, as on a wall),
    // its length (its own y) along the floor toward the viewer, whatever turn the copy was given
    // about the normal.
    object().setRotation(platform::lookRotation(-normal, platform::Vec3(0.0f, 0.0f, -1.0f)));
    object().setLocalScale({floorWidth, floorWidth * floorLength, 1.0f});
    if (floorMaterial == nullptr) return;
    if (auto* renderer = object().getComponent<platform::MeshRenderer>()) renderer->sharedMaterial = floorMaterial;
}

}  // namespace content
