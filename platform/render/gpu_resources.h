#pragma once
// GL copies of meshes and textures, made on first use and again when their version changes;
// dropped once the CPU side is gone.
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    Vec3 centre{0.0f};
    float radius = 0.0f;  // bounding sphere in mesh space
    std::weak_ptr<Mesh> source;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const ImageData> source;
};

class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The instance buffer is bound to the mesh's VAO at attributes 3..7 by the caller.
    const GpuMesh& mesh(const MeshPtr& mesh);
    GLuint texture(const std::shared_ptr<const ImageData>& image);
    GLuint whiteTexture() const { return white_; }
    // Releases GL copies whose CPU side is gone (called once in a while).
    void collectGarbage();

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<const ImageData*, GpuTexture> textures_;
    GLuint white_ = 0;
};

}  // namespace platform
