/*
 * Enters lights, sprites, lines and scene lighting in the render registry as they are created,
 * each under its own RenderKind.
 */
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

void Light::onCreate() { registerDrawable(*this, RenderKind::Light); }

void SpriteRenderer::onCreate() { registerDrawable(*this, RenderKind::Sprite); }

void LineRenderer::onCreate() { registerDrawable(*this, RenderKind::Line); }

void LineRenderer::setPosition(size_t index, const Vec3& position) {
    // Growing fills the gap with the new point: index 4 on a two-point line sets points 2, 3 and
    // 4.
    if (index >= positions.size()) positions.resize(index + 1, position);
    positions[index] = position;
}

}  // namespace platform

#include "platform/render/scene_lighting.h"

namespace platform {

void SceneLighting::onCreate() { registerDrawable(*this, RenderKind::Lighting); }

}  // namespace platform
