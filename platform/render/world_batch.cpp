#include "platform/render/world_batch.h"

#include <map>
#include <tuple>

namespace platform {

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
        for (int corner : {0, second, third}) {
            const uint32_t v = ix[t + corner];
            if (placed[v] == kNotYet) {
                placed[v] = static_cast<uint32_t>(vertices.size());
                BatchVertex& b = vertices.emplace_back();
                b.position = Vec3(part.model * Vec4(mesh.positions[v], 1.0f));
                b.normal = normalMatrix * (hasNormals ? mesh.normals[v] : Vec3(0.0f, 1.0f, 0.0f));
                b.uv = (hasUvs ? mesh.uvs[v] : Vec2(0.0f)) * uvScale + uvOffset;
                b.color = part.color;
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
