#pragma once
// Meshes built in code: low-poly shapes with normals, flat or smooth shaded. A mesh is CPU data
// shared through std::shared_ptr; the renderer uploads it once per version.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct Mesh {
    Mesh();
    // A copy is a new mesh with its own id (the renderer uploads it separately).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    // Triangles (a, b, c) whose cross(b - a, c - a) points out of the front face.
    std::vector<uint32_t> indices;
    uint64_t id;           // unique per mesh, never reused
    uint64_t version = 1;  // raise after editing the arrays

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Local bounds (min, max) over the positions.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

enum class Shading { Flat, Smooth };

// Every shape is centred on its origin unless said otherwise.
MeshPtr makeBox(const Vec3& size = Vec3(1.0f));
// Along y; height includes the caps. segments around, rings per cap.
MeshPtr makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 10, int capRings = 3,
                    Shading shading = Shading::Flat);
MeshPtr makeSphere(float radius = 0.5f, int segments = 12, int rings = 8, Shading shading = Shading::Flat);
MeshPtr makeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 10, Shading shading = Shading::Flat);
// A cylinder with different radii at the bottom and the top (0 for a cone); open ends stay open
// when `caps` is false (light cones).
MeshPtr makeFrustum(float bottomRadius, float topRadius, float height, int segments = 10, bool caps = true,
                    Shading shading = Shading::Flat);
// In the xz plane facing +y.
MeshPtr makePlane(const Vec2& size = Vec2(10.0f), int divisions = 1);
// In the xy plane; its front faces -z (towards a camera looking along +z) and it is drawn from
// both sides when its material is blended or two-sided.
MeshPtr makeQuad(const Vec2& size = Vec2(1.0f));
// A closed 2D outline (in the xy plane, any winding) pushed along z by depth, centred on z = 0.
MeshPtr makeExtrusion(const std::vector<Vec2>& outline, float depth, Shading shading = Shading::Flat);

// Recomputes normals: flat splits every triangle's corners apart, smooth averages shared ones.
void recalculateNormals(Mesh& mesh, Shading shading);

}  // namespace platform
