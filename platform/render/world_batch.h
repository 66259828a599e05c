#pragma once
// Meshes moved into world space on the CPU, so that a whole pass draws in a few calls. The
// software rasteriser pays a fixed price per drawn instance and shades every vertex on the app's
// thread; here each mesh costs only the triangles that can be seen, and faces turned away from
// the eye (or from the sun, for shadows) never reach it.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/mesh.h"

namespace platform {

// Works out the mesh's bounds, face normals, whether it is flat shaded and its welded shape.
void prepareMeshShape(const Mesh& mesh, GpuMesh& shape);

struct BatchVertex {
    Vec3 position;
    Vec3 normal;  // not unit length: the fragment shader normalises
    Vec2 uv;
    Vec4 color;
};

struct BatchPart {
    const Mesh* mesh = nullptr;
    const GpuMesh* shape = nullptr;  // the mesh's face normals
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    Vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // scale xy, offset zw
};

// Appends the part's triangles in world space (vertices and indices into `vertices`), wound so
// that their front stays their front under a mirroring matrix. With `cullFromEye`, one-sided
// faces turned away from `eye` are left out, and so are the corners only they use. Returns the
// number of indices added to `indices`. With `awayFromLight`, faces turned away from
// `towardLight` go there instead (their flat-shaded pixels get nothing from that light).
size_t appendWorldTriangles(const BatchPart& part, bool cullFromEye, const Vec3& eye, std::vector<BatchVertex>& vertices,
                            std::vector<uint32_t>& indices, const Vec3& towardLight = Vec3(0.0f),
                            std::vector<uint32_t>* awayFromLight = nullptr);

// Appends a shadow caster's welded shape in world space. With `cullFromLight`, faces turned
// away from `towardLight` are left out: a closed one-sided mesh casts the same shadow without
// them.
void appendShadowCaster(const GpuMesh& shape, const Mat4& model, bool cullFromLight, const Vec3& towardLight,
                        std::vector<Vec3>& vertices, std::vector<uint32_t>& indices);

}  // namespace platform
