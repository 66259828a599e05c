/*
 * Collects textured quads on the CPU and draws them through OpenGL in recorded order. setState()
 * opens a run of quads sharing one state and add() extends the latest run; upload() then sends all
 * the vertices, and drawRange() issues one call per non-empty run. The frame's order is clear(),
 * recording, upload(), drawRange(), because runs refer to positions in the uploaded vertices. All
 * of it except clear() and recording needs a current GL context.
 */
#include "platform/render/quad_batch.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform {

void applyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
            // 0.5 * 0.5 = 0.75. Using the colour factors would square the source alpha.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds colour weighted by the source alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this index buffer binding, so drawRange needs to bind only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    // Attribute locations 0, 1 and 2 are position, uv and colour; the quad program's inputs must
    // use the same numbers. Each call also records the vertex buffer bound at that moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void QuadBatch::clear() {
    vertices_.clear();
    draws_.clear();
}

void QuadBatch::setState(GLuint texture, BlendMode blend, int view, bool depthTest) {
    if (!draws_.empty()) {
        QuadDraw& last = draws_.back();
        if (last.texture == texture && last.blend == blend && last.view == view && last.depthTest == depthTest) return;
        // A run that received no quads is overwritten, so switching state several times without
        // drawing leaves no empty runs behind.
        if (last.quadCount == 0) {
            last = QuadDraw{texture, blend, view, depthTest, last.firstQuad, 0};
            return;
        }
    }
    // Four vertices make a quad, so with 12 vertices recorded the new run starts at quad 3.
    draws_.push_back(QuadDraw{texture, blend, view, depthTest, static_cast<uint32_t>(vertices_.size() / 4), 0});
}

void QuadBatch::add(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& uv0, const Vec2& uv1,
                    const Vec2& uv2, const Vec2& uv3, const Vec4& color) {
    // Quads added before any setState get a default run: texture 0, alpha blending, the first
    // view, depth tested.
    if (draws_.empty()) setState(0, BlendMode::Alpha, 0, true);
    vertices_.push_back({p0, uv0, color});
    vertices_.push_back({p1, uv1, color});
    vertices_.push_back({p2, uv2, color});
    vertices_.push_back({p3, uv3, color});
    ++draws_.back().quadCount;
}

void QuadBatch::add(const Vec3 (&c)[4], const Vec2& uvMin, const Vec2& uvMax, const Vec4& color) {
    // Corners 1 and 3 mix the two uvs, so the texture rectangle is axis-aligned and follows the
    // corners' order.
    add(c[0], c[1], c[2], c[3], uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}, color);
}

void QuadBatch::upload() {
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // The index pattern is the same for any quads, so the buffer is rebuilt only when it is too
    // small. Doubling keeps rebuilds rare: 100 quads reserve 4096, 5000 reserve 10000.
    if (quads > indexCapacityQuads_) {
        indexCapacityQuads_ = std::max<size_t>(quads * 2, 4096);
        std::vector<uint32_t> indices;
        indices.reserve(indexCapacityQuads_ * 6);
        for (uint32_t q = 0; q < indexCapacityQuads_; ++q) {
            const uint32_t b = q * 4;
            // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6 and
            // 4, 6, 7.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // The vertex array must already be bound here, since this binding is stored in it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Orphan last frame's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)),
                 vertices_.empty() ? nullptr : vertices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

int QuadBatch::drawRange(size_t first, size_t last, const std::vector<Mat4>& views, GLint viewProjLocation) {
    int calls = 0;
    // No view has index -1, so the first drawn run sets the matrix; later runs set it only when
    // their view differs. Each run's view must be a valid index into views.
    int currentView = -1;
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = first; i < last && i < draws_.size(); ++i) {
        const QuadDraw& d = draws_[i];
        if (d.quadCount == 0) continue;
        if (d.view != currentView) {
            currentView = d.view;
            glUniformMatrix4fv(viewProjLocation, 1, GL_FALSE, glm::value_ptr(views[static_cast<size_t>(d.view)]));
        }
        applyBlend(d.blend);
        if (d.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        // The last argument is a byte offset into the index buffer: a run starting at quad 3
        // begins at 3 * 6 * 4 = 72 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstQuad) * 6 * sizeof(uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace platform
