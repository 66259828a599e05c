#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/render/render_registry.h"

namespace platform {

void Camera::onCreate() { registerDrawable(*this, RenderKind::Camera); }

Mat4 Camera::viewMatrix() const {
    const Vec3 eye = object().position();
    const Quat r = object().rotation();
    return glm::lookAtLH(eye, eye + r * kVecForward, r * kVecUp);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 clip = projectionMatrix(screenSize.x / screenSize.y) * viewMatrix() * Vec4(world, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, clip.w};
}

Ray Camera::screenPointToRay(const Vec2& screen, const Vec2& screenSize) const {
    const Mat4 inverse = glm::inverse(projectionMatrix(screenSize.x / screenSize.y) * viewMatrix());
    const Vec2 ndc(screen.x / screenSize.x * 2.0f - 1.0f, 1.0f - screen.y / screenSize.y * 2.0f);
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), normalizedOrZero(Vec3(farPoint - nearPoint))};
}

}  // namespace platform
