/*
 * Builds meshes from sizes, profiles and outlines, and computes normals. Round shapes pass a
 * profile of (radius, y) points to lathe, which leaves the normals to recalculateNormals, as
 * makeExtrusion does; the box, plane, quad and frustum caps write their own. Triangles are wound
 * so that cross(b - a, c - a) points out of the shape, and a new builder must keep to this or its
 * computed normals turn inward. The id tells meshes apart and the version tells their states
 * apart, which is what GpuResources compares.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

// Atomic because meshes may be made on several threads at once; each still gets a different id.
std::atomic<uint64_t> nextMeshId{1};

void addTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// Lathe around y: a profile of (radius, y) points from bottom to top.
MeshPtr lathe(const std::vector<Vec2>& profile, int segments, Shading shading) {
    auto mesh = std::make_shared<Mesh>();
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // One column more than there are segments: the first and last share a position but carry u
        // = 0 and u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            mesh->positions.push_back({profile[r].x * std::cos(a), profile[r].y, profile[r].x * std::sin(a)});
            mesh->uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / std::max(1, rings - 1)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The quad's corners: i0 and i1 on the lower ring, i2 and i3 above them. With 8
            // segments a row is 9 vertices, so r = 1, s = 2 gives 11, 12, 20 and 21.
            const uint32_t i0 = r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            // Skip triangles collapsed onto a pole.
            if (profile[r].x > 1e-6f) addTriangle(*mesh, i0, i2, i1);
            if (profile[r + 1].x > 1e-6f) addTriangle(*mesh, i1, i2, i3);
        }
    }
    recalculateNormals(*mesh, shading);
    return mesh;
}

}  // namespace

Mesh::Mesh() : id(nextMeshId++) {}

// A copy gets a fresh id, so it has its own entry in the mesh cache, and its version starts from
// the default instead of being copied.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), uvs(other.uvs), indices(other.indices), id(nextMeshId++) {}

// Assignment keeps the target's id and raises its version, so the cached shape under that id is
// rebuilt.
Mesh& Mesh::operator=(const Mesh& other) {
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    indices = other.indices;
    ++version;
    return *this;
}

Vec3 Mesh::boundsMin() const {
    Vec3 m(0.0f);
    if (positions.empty()) return m;
    // Starting from the first vertex matters: starting from zero would stretch the box of an
    // off-centre mesh to the origin.
    m = positions[0];
    for (const Vec3& p : positions) m = glm::min(m, p);
    return m;
}

Vec3 Mesh::boundsMax() const {
    Vec3 m(0.0f);
    if (positions.empty()) return m;
    m = positions[0];
    for (const Vec3& p : positions) m = glm::max(m, p);
    return m;
}

// Flat gives each triangle three vertices of its own with one normal; Smooth keeps the vertices
// and averages the normals that meet at each position. Flat therefore renumbers everything, and
// indices held from before the call no longer fit. Leftover indices that do not make a whole
// triangle are ignored.
void recalculateNormals(Mesh& mesh, Shading shading) {
    if (shading == Shading::Flat) {
        Mesh flat;
        flat.positions.reserve(mesh.indices.size());
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 a = mesh.positions[mesh.indices[i]];
            const Vec3 b = mesh.positions[mesh.indices[i + 1]];
            const Vec3 c = mesh.positions[mesh.indices[i + 2]];
            const Vec3 n = normalizedOrZero(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k) {
                const uint32_t src = mesh.indices[i + k];
                flat.positions.push_back(mesh.positions[src]);
                flat.normals.push_back(n);
                flat.uvs.push_back(src < mesh.uvs.size() ? mesh.uvs[src] : Vec2(0.0f));
                flat.indices.push_back(static_cast<uint32_t>(flat.positions.size() - 1));
            }
        }
        // The arrays are moved one by one so that the mesh keeps its own id and version count.
        mesh.positions = std::move(flat.positions);
        mesh.normals = std::move(flat.normals);
        mesh.uvs = std::move(flat.uvs);
        mesh.indices = std::move(flat.indices);
    } else {
        mesh.normals.assign(mesh.positions.size(), Vec3(0.0f));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
            // Left unnormalised on purpose: the length is twice the triangle's area, so large
            // faces weigh more in the average than slivers.
            const Vec3 n = glm::cross(mesh.positions[ib] - mesh.positions[ia], mesh.positions[ic] - mesh.positions[ia]);
            mesh.normals[ia] += n;
            mesh.normals[ib] += n;
            mesh.normals[ic] += n;
        }
        // Seams of a lathe share positions but not indices: average them too.
        std::vector<Vec3> summed = mesh.normals;
        // Each pair adds the untouched sums in mesh.normals, not the growing ones in summed, so
        // nothing is counted twice. The time grows with the square of the vertex count: 1000
        // vertices take 499,500 comparisons.
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            for (size_t j = i + 1; j < mesh.positions.size(); ++j) {
                if (glm::all(glm::lessThan(glm::abs(mesh.positions[i] - mesh.positions[j]), Vec3(1e-5f)))) {
                    summed[i] += mesh.normals[j];
                    summed[j] += mesh.normals[i];
                }
            }
        }
        for (size_t i = 0; i < summed.size(); ++i) mesh.normals[i] = normalizedOrZero(summed[i]);
    }
    // Keeps one uv per vertex for meshes that came without them or with too few.
    if (mesh.uvs.size() != mesh.positions.size()) mesh.uvs.resize(mesh.positions.size(), Vec2(0.0f));
    ++mesh.version;
}

MeshPtr makeBox(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face: normal, then two axes spanning it (u x v = normal).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        // Each face has four vertices of its own, since a corner shared by three faces could hold
        // only one normal.
        const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            // The sum is -1 or 1 on each axis, and h scales it to the box. For size (2, 4, 6), h
            // is (1, 2, 3), and the first corner of the +x face is (1, -1, -1) * h = (1, -2, -3).
            mesh->positions.push_back((n + u * c.x + v * c.y) * h);
            mesh->normals.push_back(n);
            mesh->uvs.push_back({c.x * 0.5f + 0.5f, 0.5f - c.y * 0.5f});
        }
        addTriangle(*mesh, base, base + 1, base + 2);
        addTriangle(*mesh, base, base + 2, base + 3);
    }
    return mesh;
}

MeshPtr makeCapsule(float radius, float height, int segments, int capRings, Shading shading) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // The height includes both caps: radius 0.5 and height 2 give half = 0.5, with the tips at -1
    // and 1. A height below twice the radius gives 0, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> profile;
    // This loop ends at (radius, -half) and the next begins at (radius, half); the straight side
    // is the band lathe makes between those two points.
    for (int i = 0; i <= capRings; ++i) {
        const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    for (int i = 0; i <= capRings; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    // The cosine of a rounded quarter turn is not quite zero. An exact 0 brings each pole ring to
    // one point and lets lathe skip its collapsed triangles at any radius.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return lathe(profile, segments, shading);
}

MeshPtr makeSphere(float radius, int segments, int rings, Shading shading) {
    segments = std::max(3, segments);
    // Two rings are the least that make a solid: the bottom pole, the equator and the top pole.
    rings = std::max(2, rings);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // From pole to pole in equal angles: 4 rings give -90, -45, 0, 45 and 90 degrees.
        const float a = -0.5f * kPi + kPi * static_cast<float>(i) / rings;
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return lathe(profile, segments, shading);
}

MeshPtr makeCylinder(float radius, float height, int segments, Shading shading) {
    return makeFrustum(radius, radius, height, segments, true, shading);
}

MeshPtr makeFrustum(float bottomRadius, float topRadius, float height, int segments, bool caps, Shading shading) {
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // The side is smooth or flat as asked; the caps always stay flat.
    MeshPtr mesh = lathe({{bottomRadius, -h}, {topRadius, h}}, segments, shading);
    if (!caps) return mesh;
    // The caps are added after lathe has set the normals, with vertices of their own, so the rim
    // stays sharp and smoothing does not reach them.
    for (float y : {-h, h}) {
        const float radius = y > 0 ? topRadius : bottomRadius;
        // A radius of zero is the tip of a cone and needs no cap.
        if (radius <= 1e-6f) continue;
        const Vec3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
        // Taken from the current size because flat shading in lathe changes the number of
        // vertices.
        const uint32_t centre = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.push_back({0.0f, y, 0.0f});
        mesh->normals.push_back(n);
        mesh->uvs.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / segments;
            mesh->positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            mesh->normals.push_back(n);
            mesh->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = centre + 1 + s, b = a + 1;
            // Seen from above and from below the ring runs in opposite directions, so the two caps
            // swap a and b to both face outward.
            if (y > 0)
                addTriangle(*mesh, centre, b, a);
            else
                addTriangle(*mesh, centre, a, b);
        }
    }
    ++mesh->version;
    return mesh;
}

MeshPtr makePlane(const Vec2& size, int divisions) {
    divisions = std::max(1, divisions);
    auto mesh = std::make_shared<Mesh>();
    for (int z = 0; z <= divisions; ++z) {
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
            mesh->positions.push_back({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y});
            mesh->normals.push_back(kVecUp);
            mesh->uvs.push_back({u, 1.0f - v});
        }
    }
    // Vertices lie in rows along x: 2 divisions give 9 vertices and 8 triangles, and i0 + row is
    // the neighbour one step along z.
    const uint32_t row = static_cast<uint32_t>(divisions + 1);
    for (int z = 0; z < divisions; ++z) {
        for (int x = 0; x < divisions; ++x) {
            const uint32_t i0 = z * row + x;
            addTriangle(*mesh, i0, i0 + row, i0 + 1);
            addTriangle(*mesh, i0 + 1, i0 + row, i0 + row + 1);
        }
    }
    return mesh;
}

MeshPtr makeQuad(const Vec2& size) {
    auto mesh = std::make_shared<Mesh>();
    const Vec2 h = size * 0.5f;
    mesh->positions = {{-h.x, -h.y, 0.0f}, {h.x, -h.y, 0.0f}, {h.x, h.y, 0.0f}, {-h.x, h.y, 0.0f}};
    // The quad faces -z, towards a camera looking along +z, and the index order below agrees with
    // this normal.
    mesh->normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    mesh->uvs = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

MeshPtr makeExtrusion(const std::vector<Vec2>& outline, float depth, Shading shading) {
    auto mesh = std::make_shared<Mesh>();
    const size_t n = outline.size();
    // Fewer than three points enclose nothing, so the mesh comes back empty, not null.
    if (n < 3) return mesh;
    // Area sign tells the winding; the caps are fanned, so the outline should be star-shaped
    // around its first point (the shapes we extrude are).
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        // The sum is twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1
        // + 1 + 0 = 2, so it is counter-clockwise. A sum of zero takes the clockwise branch.
        area += a.x * b.y - b.x * a.y;
    }
    const bool ccw = area > 0.0f;
    const float h = depth * 0.5f;
    for (float z : {-h, h}) {
        for (const Vec2& p : outline) {
            mesh->positions.push_back({p.x, p.y, z});
            // The outline's own coordinates serve as uvs, so they may pass 1 and the texture scale
            // follows the shape's size.
            mesh->uvs.push_back(p);
        }
    }
    const uint32_t back = static_cast<uint32_t>(n);
    // A fan from point 0: four points give i = 1 and 2, two triangles for each cap.
    for (uint32_t i = 1; i + 1 < n; ++i) {
        if (ccw) {
            addTriangle(*mesh, 0, i + 1, i);                   // front (z = -h) faces -z
            addTriangle(*mesh, back, back + i, back + i + 1);  // back faces +z
        } else {
            addTriangle(*mesh, 0, i, i + 1);
            addTriangle(*mesh, back, back + i + 1, back + i);
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The last edge wraps round to point 0; without this the side would stay open.
        const uint32_t j = static_cast<uint32_t>((i + 1) % n);
        if (ccw) {
            addTriangle(*mesh, i, j, back + j);
            addTriangle(*mesh, i, back + j, back + i);
        } else {
            addTriangle(*mesh, i, back + j, j);
            addTriangle(*mesh, i, back + i, back + j);
        }
    }
    // Caps and sides share vertices, so Smooth rounds the rims, while Flat splits them into sharp
    // edges.
    recalculateNormals(*mesh, shading == Shading::Smooth ? Shading::Smooth : Shading::Flat);
    return mesh;
}

}  // namespace platform
