// Meshes moved into world space on the CPU: which faces stay, how they wind and what they carry.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/world_batch.h"

namespace {

using namespace platform;

// Prepares small meshes with prepareMeshShape(), appends them to vertex and index lists with
// appendWorldTriangles() or appendShadowCaster(), and checks the lists without drawing. Prepared
// keeps the mesh together with the shape made from it, because a BatchPart only points at both and
// they have to live through the call. Most counts go back to the box: 6 faces of 2 triangles are
// 12 triangles or 36 indices.
struct Prepared {
    MeshPtr mesh;
    GpuMesh shape;
};

Prepared prepared(MeshPtr mesh) {
    // The pointer is moved into p first, so the shape is built from p.mesh; the parameter is empty
    // by then.
    Prepared p{std::move(mesh), {}};
    prepareMeshShape(*p.mesh, p.shape);
    return p;
}

// The appended triangles, three corners each, after a first part already in the batch.
std::vector<BatchVertex> worldTriangles(const Prepared& p, const Mat4& model, bool cull, const Vec3& eye) {
    // Five vertices and one triangle stand for a part added earlier. New indices have to be
    // shifted by 5; unshifted ones would point into that part.
    std::vector<BatchVertex> vertices(5);
    std::vector<uint32_t> indices(3, 0u);
    BatchPart part{p.mesh.get(), &p.shape, model, Vec4(0.2f, 0.4f, 0.6f, 1.0f), Vec4(2.0f, 3.0f, 0.5f, 0.25f)};
    const size_t added = appendWorldTriangles(part, cull, eye, vertices, indices);
    // The function returns how many indices it added, not the new total: 36 for a whole box, with
    // 39 in the list.
    EXPECT_EQ(added + 3, indices.size());
    EXPECT_LE(vertices.size() - 5, added) << "corners shared by triangles are moved once";
    std::vector<BatchVertex> corners;
    for (size_t i = 3; i < indices.size(); ++i) {
        EXPECT_GE(indices[i], 5u) << "an index points into the part before";
        EXPECT_LT(indices[i], vertices.size());
        corners.push_back(vertices[indices[i]]);
    }
    return corners;
}

TEST(WorldBatch, KeepsOnlyFacesTurnedToTheEyeWoundAsFronts) {
    const Prepared box = prepared(makeBox(Vec3(1.0f)));
    const Vec3 eye(0.3f, 0.2f, -6.0f);
    const struct {
        const char* name;
        Mat4 model;
    } cases[] = {
        {"identity", Mat4(1.0f)},
        {"moved and turned", glm::rotate(glm::translate(Mat4(1.0f), Vec3(1.0f, 0.5f, 2.0f)), 0.3f, Vec3(0.0f, 1.0f, 0.0f))},
        {"stretched", glm::scale(Mat4(1.0f), Vec3(3.0f, 0.5f, 1.0f))},
        {"mirrored", glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f))},
    };
    for (const auto& c : cases) {
        const std::vector<BatchVertex> v = worldTriangles(box, c.model, true, eye);
        ASSERT_EQ(v.size() % 3, 0u) << c.name;
        EXPECT_GT(v.size(), 0u) << c.name;
        EXPECT_LT(v.size(), 36u) << c.name << ": a box never shows more than three faces";
        for (size_t i = 0; i < v.size(); i += 3) {
            // The cross product of two edges gives the side the triangle is wound for. Mirroring
            // turns that side round, so the mirrored case passes only if the corner order is
            // corrected for it.
            const Vec3 front = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            EXPECT_GT(glm::dot(front, eye - v[i].position), 0.0f)
                << c.name << " triangle " << i / 3 << " winds away from the eye";
            // The stored normal has to agree with the winding, so a mirrored or turned box must
            // have its normals transformed as well as its positions.
            EXPECT_GT(glm::dot(v[i].normal, front), 0.0f) << c.name << " triangle " << i / 3 << " normal points inwards";
        }
    }
    // Without culling (two-sided and blended materials) every face stays.
    EXPECT_EQ(worldTriangles(box, Mat4(1.0f), false, eye).size(), 36u);
}

TEST(WorldBatch, FacesTurnedFromTheLightGoToTheirOwnList) {
    const Prepared box = prepared(makeBox(Vec3(1.0f)));
    const Vec3 eye(0.0f, 5.0f, -5.0f), towardLight = glm::normalize(Vec3(0.2f, 1.0f, 0.3f));
    for (const Mat4& model :
         {Mat4(1.0f), glm::rotate(Mat4(1.0f), 0.7f, Vec3(0.0f, 0.0f, 1.0f)), glm::scale(Mat4(1.0f), Vec3(-1.0f, 2.0f, 1.0f))}) {
        std::vector<BatchVertex> vertices;
        std::vector<uint32_t> lit, away;
        BatchPart part{box.mesh.get(), &box.shape, model, Vec4(1.0f), Vec4(1.0f, 1.0f, 0.0f, 0.0f)};
        // The eye is above and in front, and culling is on, so both lists hold only faces the eye
        // can see; the light then splits them. Both index the same vertices.
        const size_t added = appendWorldTriangles(part, true, eye, vertices, lit, towardLight, &away);
        // The returned count covers the lit list alone, so a caller has to take the size of the
        // other list for itself.
        EXPECT_EQ(added, lit.size());
        EXPECT_FALSE(lit.empty());
        EXPECT_FALSE(away.empty());
        for (const auto& [list, facing] : {std::pair{&lit, true}, std::pair{&away, false}}) {
            for (size_t i = 0; i < list->size(); i += 3) {
                const Vec3 n = vertices[(*list)[i]].normal;
                // The first corner can speak for the triangle because a box is flat shaded. A face
                // exactly edge-on to the light, with a dot product of 0, belongs to the list
                // turned away.
                EXPECT_EQ(glm::dot(n, towardLight) > 0.0f, facing) << "triangle " << i / 3 << " is in the wrong list";
            }
        }
    }
}

TEST(WorldBatch, CarriesColourAndTiledUvs) {
    const Prepared quad = prepared(makeQuad(Vec2(1.0f)));
    const std::vector<BatchVertex> v = worldTriangles(quad, Mat4(1.0f), false, Vec3(0.0f, 0.0f, -5.0f));
    ASSERT_EQ(v.size(), 6u);
    for (const BatchVertex& b : v) {
        // Exact comparison works because the colour is passed on unchanged and sums such as 1 * 2
        // + 0.5 have no rounding error in a float.
        EXPECT_EQ(b.color, Vec4(0.2f, 0.4f, 0.6f, 1.0f));
        // Mesh uvs lie in 0..1; scale (2, 3) and offset (0.5, 0.25) move them into 0.5..2.5, 0.25..3.25.
        EXPECT_TRUE(b.uv.x == 0.5f || b.uv.x == 2.5f) << b.uv.x;
        EXPECT_TRUE(b.uv.y == 0.25f || b.uv.y == 3.25f) << b.uv.y;
    }
}

TEST(WorldBatch, ShadowCastersShareCornersAndDropFacesTurnedFromTheLight) {
    const Prepared box = prepared(makeBox(Vec3(1.0f)));
    // Faces with different normals can't share vertices, so the mesh stores a corner more than
    // once. A shadow needs positions only, which leaves the 8 corners.
    EXPECT_EQ(box.shape.weldedPositions.size(), 8u);
    EXPECT_TRUE(box.shape.flatShaded);
    EXPECT_FALSE(prepared(makeSphere(0.5f, 12, 8, Shading::Smooth)).shape.flatShaded);

    const Vec3 towardLight = glm::normalize(Vec3(0.0f, 1.0f, 0.0f));
    for (const Mat4& model :
         {Mat4(1.0f), glm::rotate(Mat4(1.0f), 1.2f, Vec3(1.0f, 0.0f, 0.0f)), glm::scale(Mat4(1.0f), Vec3(1.0f, -2.0f, 1.0f))}) {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        appendShadowCaster(box.shape, model, true, towardLight, vertices, indices);
        // All 8 corners are appended, even those that only dropped faces use; culling shortens the
        // index list alone.
        EXPECT_EQ(vertices.size(), 8u);
        ASSERT_FALSE(indices.empty());
        EXPECT_LT(indices.size(), 36u);
        // Every kept face, with its outward side worked out from the box's centre, faces the light.
        const Vec3 centre = Vec3(model * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        for (size_t i = 0; i < indices.size(); i += 3) {
            // Faces edge-on to the light have to go too. A side of the upright box has a triangle
            // with corners at y = -0.5, -0.5 and 0.5, whose middle is at -0.167 and would fail
            // here.
            const Vec3 middle = (vertices[indices[i]] + vertices[indices[i + 1]] + vertices[indices[i + 2]]) / 3.0f;
            EXPECT_GE(glm::dot(middle - centre, towardLight), -1e-4f) << "face " << i / 3 << " is turned from the light";
        }
    }
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    // With culling off, the light's direction must not matter and all 12 triangles stay.
    appendShadowCaster(box.shape, Mat4(1.0f), false, towardLight, vertices, indices);
    EXPECT_EQ(indices.size(), 36u);
}

TEST(WorldBatch, TrianglesOutsideTheVertexListAreLeftOut) {
    MeshPtr broken = makeBox(Vec3(1.0f));
    // Two indices are valid and one is far past the last vertex, so the whole triangle has to go,
    // not just the bad corner.
    broken->indices.insert(broken->indices.end(), {0u, 1u, 999u});
    const Prepared p = prepared(broken);
    // The mesh still lists 13 triangles, but the shape keeps normals for the 12 usable ones. The
    // append below has to skip the same triangle, or normals and triangles would no longer match.
    EXPECT_EQ(p.shape.faceNormals.size(), 12u);
    EXPECT_EQ(worldTriangles(p, Mat4(1.0f), false, Vec3(0.0f, 0.0f, -5.0f)).size(), 36u);
}

}  // namespace
