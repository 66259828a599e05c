#include "platform/render/world_batch.h"

namespace platform {

size_t appendWorldTriangles(const BatchPart& part, bool cullFromEye, const Vec3& eye, std::vector<BatchVertex>& out) {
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
    const Vec3 localEye = Vec3(glm::inverse(part.model) * Vec4(eye, 1.0f));
    const Vec2 uvScale(part.uvTransform.x, part.uvTransform.y), uvOffset(part.uvTransform.z, part.uvTransform.w);
    // A mirroring matrix turns the winding over; swapping two corners turns it back.
    const int second = det < 0.0f ? 2 : 1, third = det < 0.0f ? 1 : 2;
    const size_t before = out.size();
    for (size_t t = 0, f = 0; t + 2 < ix.size(); t += 3, ++f) {
        if (ix[t] >= vertexCount || ix[t + 1] >= vertexCount || ix[t + 2] >= vertexCount) continue;
        if (cullFromEye && f < faces.size() && glm::dot(faces[f], localEye - mesh.positions[ix[t]]) <= 0.0f) continue;
        for (int corner : {0, second, third}) {
            const uint32_t v = ix[t + corner];
            BatchVertex& b = out.emplace_back();
            b.position = Vec3(part.model * Vec4(mesh.positions[v], 1.0f));
            b.normal = normalMatrix * (hasNormals ? mesh.normals[v] : Vec3(0.0f, 1.0f, 0.0f));
            b.uv = (hasUvs ? mesh.uvs[v] : Vec2(0.0f)) * uvScale + uvOffset;
            b.color = part.color;
        }
    }
    return out.size() - before;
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
