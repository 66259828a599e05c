/*
 * Builds the view and projection matrices from the object's transform and the camera's fields, and
 * uses their product to go from world to window pixels and back. worldToScreenPoint projects first
 * and bends the pixel last; screenPointToRay undoes those steps in the opposite order, so a change
 * to one must be mirrored in the other. Nothing is cached: both matrices are worked out afresh on
 * each call.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/render/render_registry.h"
#include "platform/render/screen_effects.h"

namespace platform {

namespace {

// The focus lens bends the drawn picture after the projection (the screen pass): screen points
// follow the bend, so what is placed at a figure's point lands on the figure as it is drawn.
const LensDistortionBlur* bendingLens(const Object& eye) {
    const auto* lens = eye.getComponent<LensDistortionBlur>();
    return lens != nullptr && lens->enabled() ? lens : nullptr;
}

}  // namespace

void Camera::onCreate() { registerDrawable(*this, RenderKind::Camera); }

Mat4 Camera::viewMatrix() const {
    const Vec3 eye = object().position();
    const Quat r = object().rotation();
    return glm::lookAtLH(eye, eye + r * kVecForward, r * kVecUp);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // A zero, negative or NaN aspect falls back to 1.
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 clip = projectionMatrix(screenSize.x / screenSize.y) * viewMatrix() * Vec4(world, 1.0f);
    // A point level with the eye has w = 0 and would divide by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    Vec2 screen((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y);
    // Points behind the camera come out mirrored by the negative w, so they are left unbent.
    if (const LensDistortionBlur* lens = bendingLens(object()); lens != nullptr && clip.w > 0.0f)
        screen = lens->bentPoint(screen, screenSize);
    return {screen.x, screen.y, clip.w};
}

Ray Camera::screenPointToRay(const Vec2& screen, const Vec2& screenSize) const {
    const Mat4 inverse = glm::inverse(projectionMatrix(screenSize.x / screenSize.y) * viewMatrix());
    const LensDistortionBlur* lens = bendingLens(object());
    const Vec2 unbent = lens != nullptr ? lens->unbentPoint(screen, screenSize) : screen;
    const Vec2 ndc(unbent.x / screenSize.x * 2.0f - 1.0f, 1.0f - unbent.y / screenSize.y * 2.0f);
    // The projection is the _NO kind, so depth runs from -1 at the near plane to 1 at the far
    // plane.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // The ray starts on the near plane, not at the eye.
    return {Vec3(nearPoint), normalizedOrZero(Vec3(farPoint - nearPoint))};
}

}  // namespace platform
