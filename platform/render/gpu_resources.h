#pragma once
// GL copies of textures and the renderer's derived data of meshes (bounds, face normals, the
// welded shadow shape), made on first use and again when their version changes; dropped once
// the CPU side is gone. Meshes themselves are moved into world space on the CPU each frame
// (world_batch.h), so they have no GL buffers of their own.
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

struct GpuMesh {
    uint64_t version = 0;
    Vec3 centre{0.0f};
    float radius = 0.0f;    // bounding sphere in mesh space
    Vec3 halfExtent{0.0f};  // the box around centre in mesh space
    // Per triangle cross(b - a, c - a): which side faces the eye or the sun.
    std::vector<Vec3> faceNormals;
    bool flatShaded = false;  // the three corners of every triangle share one normal
    // The same triangles over positions that are shared wherever they coincide: the shadow
    // pass needs no normals, so flat-shaded corners collapse into one vertex.
    std::vector<Vec3> weldedPositions;
    std::vector<uint32_t> weldedIndices;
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

    const GpuMesh& mesh(const MeshPtr& mesh);
    GLuint texture(const std::shared_ptr<const ImageData>& image);
    GLuint whiteTexture() const { return white_; }
    // Releases GL copies whose CPU side is gone or has changed since (called every few frames).
    void collectGarbage();

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<const ImageData*, GpuTexture> textures_;
    GLuint white_ = 0;
};

}  // namespace platform
