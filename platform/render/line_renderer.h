#pragma once
// A textured strip through points, turned to face the camera (the laser sight). The material
// gives the texture and the blending; its texture may be swapped every frame.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace platform {

class LineRenderer : public ComponentOf<LineRenderer> {
public:
    std::vector<Vec3> positions{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    bool useWorldSpace = true;  // false: positions are in the object's own space
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Vec4 color{1.0f};      // multiplies the material colour
    MaterialPtr material;  // none draws plain colour, alpha-blended

    void onCreate() override;
    void setPosition(size_t index, const Vec3& position);
    void setPositions(const Vec3& from, const Vec3& to) { positions = {from, to}; }
};

}  // namespace platform
