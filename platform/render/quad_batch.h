#pragma once
// One stream of textured, tinted quads per frame: sprites, line segments, particles, rain
// streaks, debug lines and the interface. Quads are recorded in drawing order; a new draw starts
// only when the texture, the blending, the view or the depth test changes.
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace platform {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

struct QuadDraw {
    GLuint texture = 0;
    BlendMode blend = BlendMode::Alpha;
    int view = 0;           // index into the frame's view-projection matrices
    bool depthTest = true;  // tested against the scene's depth, never written
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void clear();
    void setState(GLuint texture, BlendMode blend, int view, bool depthTest);
    // Corners in order around the quad; uvs per corner.
    void add(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& uv0, const Vec2& uv1, const Vec2& uv2,
             const Vec2& uv3, const Vec4& color);
    // uvMin is the first corner's uv, uvMax the third's.
    void add(const Vec3 (&corners)[4], const Vec2& uvMin, const Vec2& uvMax, const Vec4& color);

    size_t drawCount() const { return draws_.size(); }
    size_t quadCount() const { return vertices_.size() / 4; }
    // Sends this frame's vertices to the GL (once, before the first drawRange).
    void upload();
    // Draws [first, last) with the quad program bound; returns the draw calls made.
    int drawRange(size_t first, size_t last, const std::vector<Mat4>& views, GLint viewProjLocation);

private:
    std::vector<QuadVertex> vertices_;
    std::vector<QuadDraw> draws_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t indexCapacityQuads_ = 0;
};

void applyBlend(BlendMode blend);

}  // namespace platform
