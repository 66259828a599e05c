#pragma once
// The camera: a perspective view from its object's transform, looking along the object's +z
// with x to the right (the world is left-handed, y up).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200.0f;
    Vec4 backgroundColor{0.02f, 0.025f, 0.04f, 1.0f};
    // The renderer draws through the first enabled main camera; others are ignored.
    bool isMain = true;

    void onCreate() override;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Window pixels (x right, y down from the top-left) of a world point for a screen of the
    // given size, where the picture shows it (bent by an enabled LensDistortionBlur on the
    // camera's object, as the screen pass bends it); z is the distance in front of the camera
    // (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    // The ray from the camera through what the picture shows at a point in window pixels.
    Ray screenPointToRay(const Vec2& screen, const Vec2& screenSize) const;
};

}  // namespace platform
