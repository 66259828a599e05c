#include "platform/render/world_batch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {
namespace {

// Where the edge between two corners crosses the plane at `at` along `axis`, worked out from the
// corners in a fixed order, so both triangles of a shared edge (and both slices of a cut) get
// the very same corner.
BatchVertex crossing(const BatchVertex& a, const BatchVertex& b, int axis, float at) {
    const bool aFirst = std::tie(a.position.x, a.position.y, a.position.z) < std::tie(b.position.x, b.position.y, b.position.z);
    const BatchVertex& p = aFirst ? a : b;
    const BatchVertex& q = aFirst ? b : a;
    const float t = (at - p.position[axis]) / (q.position[axis] - p.position[axis]);
    BatchVertex v;
    v.position = glm::mix(p.position, q.position, t);
    v.position[axis] = at;
    v.normal = glm::mix(p.normal, q.normal, t);
    v.uv = glm::mix(p.uv, q.uv, t);
    v.color = p.color;
    v.fog = glm::mix(p.fog, q.fog, t);
    return v;
}

// The part of a triangle inside the slab, as a fan of triangles (its winding kept).
void appendSlabPiece(const BatchVertex (&corner)[3], int axis, float low, float high, std::vector<BatchVertex>& vertices,
                     std::vector<uint32_t>& into) {
    BatchVertex polygon[9];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const BatchVertex& a = corner[i];
        const BatchVertex& b = corner[(i + 1) % 3];
        const float da = a.position[axis], db = b.position[axis];
        if (da >= low && da <= high) polygon[n++] = a;
        // The edge's crossings of the two faces, in order from a to b.
        const bool crossLow = (da < low) != (db < low), crossHigh = (da > high) != (db > high);
        const bool lowFirst = db > da;
        for (int k = 0; k < 2; ++k) {
            const bool takeLow = (k == 0) == lowFirst;
            if (takeLow ? crossLow : crossHigh) polygon[n++] = crossing(a, b, axis, takeLow ? low : high);
        }
    }
    if (n < 3) return;
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon, polygon + n);
    for (int i = 1; i + 1 < n; ++i) into.insert(into.end(), {base, base + uint32_t(i), base + uint32_t(i + 1)});
}

}  // namespace

void prepareMeshShape(const Mesh& mesh, GpuMesh& shape) {
    const std::vector<Vec3>& p = mesh.positions;
    std::vector<uint32_t> ix;
    ix.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // A triangle pointing outside the vertex list is left out rather than read.
        if (mesh.indices[t] >= p.size() || mesh.indices[t + 1] >= p.size() || mesh.indices[t + 2] >= p.size()) continue;
        ix.insert(ix.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
    }
    shape.faceNormals.clear();
    shape.faceNormals.reserve(ix.size() / 3);
    for (size_t t = 0; t < ix.size(); t += 3)
        shape.faceNormals.push_back(glm::cross(p[ix[t + 1]] - p[ix[t]], p[ix[t + 2]] - p[ix[t]]));
    shape.flatShaded = mesh.normals.size() >= p.size();
    for (size_t t = 0; shape.flatShaded && t < ix.size(); t += 3)
        shape.flatShaded = mesh.normals[ix[t]] == mesh.normals[ix[t + 1]] && mesh.normals[ix[t]] == mesh.normals[ix[t + 2]];
    std::map<std::tuple<float, float, float>, uint32_t> slots;
    std::vector<uint32_t> remap(p.size());
    shape.weldedPositions.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        auto [it, added] = slots.try_emplace({p[i].x, p[i].y, p[i].z}, static_cast<uint32_t>(shape.weldedPositions.size()));
        if (added) shape.weldedPositions.push_back(p[i]);
        remap[i] = it->second;
    }
    shape.weldedIndices.clear();
    shape.weldedIndices.reserve(ix.size());
    for (uint32_t i : ix) shape.weldedIndices.push_back(remap[i]);
    shape.version = mesh.version;
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    shape.centre = (lo + hi) * 0.5f;
    shape.radius = glm::length(hi - lo) * 0.5f;
    shape.halfExtent = (hi - lo) * 0.5f;
}

size_t appendWorldTriangles(const BatchPart& part, bool cullFromEye, const Vec3& eye, std::vector<BatchVertex>& vertices,
                            std::vector<uint32_t>& indices, const Vec3& towardLight, std::vector<uint32_t>* awayFromLight) {
    const Mesh& mesh = *part.mesh;
    const std::vector<uint32_t>& ix = mesh.indices;
    const std::vector<Vec3>& faces = part.shape->faceNormals;
    const size_t vertexCount = mesh.positions.size();
    const bool hasNormals = mesh.normals.size() >= vertexCount;
    const bool hasUvs = mesh.uvs.size() >= vertexCount;
    const glm::mat3 linear(part.model);
    const float det = glm::determinant(linear);
    // Normals go through the inverse transpose; its scale does not matter (normalised later).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // The eye in the mesh's own space: a face's side towards it does not change under an affine map.
    const Mat4 toLocal = glm::inverse(part.model);
    const Vec3 localEye = Vec3(toLocal * Vec4(eye, 1.0f));
    // For a direction the inverse of the linear part: the face's outward normal in the world is
    // the inverse transpose of it, so the two dot products agree.
    const Vec3 localToward = Vec3(toLocal * Vec4(towardLight, 0.0f));
    const Vec2 uvScale(part.uvTransform.x, part.uvTransform.y), uvOffset(part.uvTransform.z, part.uvTransform.w);
    // A mirroring matrix turns the winding over; swapping two corners turns it back.
    const int second = det < 0.0f ? 2 : 1, third = det < 0.0f ? 1 : 2;
    const size_t before = indices.size();
    const bool slab = part.slabAxis >= 0 && part.slabAxis < 3;
    // Where each corner went in `vertices`; shared corners are moved once.
    constexpr uint32_t kNotYet = 0xffffffffu;
    thread_local std::vector<uint32_t> placed;
    placed.assign(vertexCount, kNotYet);
    size_t f = 0;  // face normals exist for the triangles inside the vertex list only
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
        if (ix[t] >= vertexCount || ix[t + 1] >= vertexCount || ix[t + 2] >= vertexCount) continue;
        const size_t face = f++;
        if (cullFromEye && face < faces.size() && glm::dot(faces[face], localEye - mesh.positions[ix[t]]) <= 0.0f) continue;
        std::vector<uint32_t>& into =
            awayFromLight != nullptr && face < faces.size() && glm::dot(faces[face], localToward) <= 0.0f ? *awayFromLight
                                                                                                          : indices;
        auto worldCorner = [&](uint32_t v) {
            BatchVertex b;
            b.position = Vec3(part.model * Vec4(mesh.positions[v], 1.0f));
            b.normal = normalMatrix * (hasNormals ? mesh.normals[v] : Vec3(0.0f, 1.0f, 0.0f));
            b.uv = (hasUvs ? mesh.uvs[v] : Vec2(0.0f)) * uvScale + uvOffset;
            b.color = part.color;
            b.fog = std::clamp(1.0f - std::exp(-part.fogDensity * glm::distance(b.position, eye)), 0.0f, 1.0f);
            return b;
        };
        if (slab) {
            const BatchVertex corners[3] = {worldCorner(ix[t]), worldCorner(ix[t + second]), worldCorner(ix[t + third])};
            const int axis = part.slabAxis;
            const float lo = std::min({corners[0].position[axis], corners[1].position[axis], corners[2].position[axis]});
            const float hi = std::max({corners[0].position[axis], corners[1].position[axis], corners[2].position[axis]});
            if (hi < part.slabLow || lo > part.slabHigh) continue;
            // Wholly inside: its corners are shared as usual.
            if (lo < part.slabLow || hi > part.slabHigh) {
                appendSlabPiece(corners, axis, part.slabLow, part.slabHigh, vertices, into);
                continue;
            }
        }
        for (int corner : {0, second, third}) {
            const uint32_t v = ix[t + corner];
            if (placed[v] == kNotYet) {
                placed[v] = static_cast<uint32_t>(vertices.size());
                vertices.push_back(worldCorner(v));
            }
            into.push_back(placed[v]);
        }
    }
    return indices.size() - before;
}

void appendShadowCaster(const GpuMesh& shape, const Mat4& model, bool cullFromLight, const Vec3& towardLight,
                        std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (const Vec3& p : shape.weldedPositions) vertices.push_back(Vec3(model * Vec4(p, 1.0f)));
    // The light's direction in the mesh's own space (for a direction, the inverse of the linear part).
    const Vec3 localToward = glm::inverse(glm::mat3(model)) * towardLight;
    const std::vector<uint32_t>& ix = shape.weldedIndices;
    for (size_t t = 0, f = 0; t + 2 < ix.size(); t += 3, ++f) {
        if (cullFromLight && f < shape.faceNormals.size() && glm::dot(shape.faceNormals[f], localToward) <= 0.0f) continue;
        indices.insert(indices.end(), {base + ix[t], base + ix[t + 1], base + ix[t + 2]});
    }
}

}  // namespace platform
