/*
 * Builds the body parts of a figure as meshes, from three kinds of piece: ovals stacked into a
 * closed skin, stretched spheres and plain boxes. Pieces are placed with the small matrix helpers
 * and merged into one mesh per part. In every part x points forward, y up and z to the side,
 * measured from that part's own origin, so parts meant to be worn together, such as head, hair and
 * beard, rely on matching numbers. Each call builds new meshes and keeps no state.
 */
#include "content/figure_meshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/skeleton.h"

namespace content {

using platform::Mat4;
using platform::MeshPtr;
using platform::Vec3;

namespace {

Mat4 at(const Vec3& p) { return glm::translate(Mat4(1.0f), p); }
// Turns first and moves second, so a piece leans about its own origin and still ends up at p.
Mat4 at(const Vec3& p, float degreesAboutZ) { return glm::rotate(at(p), glm::radians(degreesAboutZ), Vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

// Lays `segments` points round each oval, joins neighbouring ovals with quads, caps both ends and
// then turns every triangle outwards. Rings must run from bottom to top, since the caps extend
// below the first and above the last. Fewer than two rings give an empty mesh, not null, which
// also avoids dividing by zero in the texture coordinates.
MeshPtr loft(const std::vector<LoftRing>& rings, int segments) {
    auto mesh = std::make_shared<platform::Mesh>();
    if (rings.size() < 2) return mesh;
    const float tau = 6.2831853f;
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int i = 0; i < segments; ++i) {
            const float a = tau * float(i) / float(segments);
            const LoftRing& ring = rings[r];
            mesh->positions.push_back({ring.shift + ring.forward * std::cos(a), ring.y, ring.sideways * std::sin(a)});
            mesh->uvs.push_back({float(i) / float(segments), float(r) / float(rings.size() - 1)});
        }
    }
    // The index wraps round the ring, so the last strip joins back to the first point: with 10
    // segments, idx(2, 10) is 20, the same as idx(2, 0).
    auto idx = [&](size_t r, int i) { return uint32_t(r * size_t(segments) + size_t((i + segments) % segments)); };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int i = 0; i < segments; ++i) {
            mesh->indices.insert(mesh->indices.end(), {idx(r, i), idx(r + 1, i), idx(r + 1, i + 1)});
            mesh->indices.insert(mesh->indices.end(), {idx(r, i), idx(r + 1, i + 1), idx(r, i + 1)});
        }
    }
    // The ends close on a point a little beyond their rings, so they round off.
    for (const bool top : {false, true}) {
        const size_t r = top ? rings.size() - 1 : 0;
        const LoftRing& ring = rings[r];
        // Based on the narrower radius so that flat shapes get flat ends. A top ring of 0.08 by
        // 0.13 puts the tip 0.028 above it.
        const float bulge = std::min(ring.forward, ring.sideways) * 0.35f;
        const uint32_t tip = uint32_t(mesh->positions.size());
        mesh->positions.push_back({ring.shift, ring.y + (top ? bulge : -bulge), 0.0f});
        mesh->uvs.push_back({0.5f, top ? 1.0f : 0.0f});
        for (int i = 0; i < segments; ++i) mesh->indices.insert(mesh->indices.end(), {idx(r, i), idx(r, i + 1), tip});
    }
    // Each band faces out from the axis at its height.
    const size_t bandIndices = (rings.size() - 1) * size_t(segments) * 6;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const size_t ringOf =
            t < bandIndices ? t / (size_t(segments) * 6) : (t < bandIndices + size_t(segments) * 3 ? 0 : rings.size() - 1);
        const float y = (mesh->positions[mesh->indices[t]].y + mesh->positions[mesh->indices[t + 1]].y +
                         mesh->positions[mesh->indices[t + 2]].y) /
                        3.0f;
        // A band is judged from the axis at its own height. A cap is nearly flat, so it is judged
        // from a point one unit inside the body, which makes it face down or up.
        const float mid = t < bandIndices ? y : (ringOf == 0 ? rings.front().y + 1.0f : rings.back().y - 1.0f);
        const Vec3 inside(rings[std::min(ringOf, rings.size() - 1)].shift, mid, 0.0f);
        const Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
                   c = mesh->positions[mesh->indices[t + 2]];
        // A negative dot product means the triangle faces inwards, and swapping two corners
        // reverses it. This has to come before the normals are computed, since they follow the
        // corner order.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f)
            std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    }
    platform::recalculateNormals(*mesh, platform::Shading::Smooth);
    return mesh;
}

MeshPtr ellipsoid(const Vec3& radii, const Vec3& centre, int segments, int rings) {
    MeshPtr unit = platform::makeSphere(1.0f, segments, rings, platform::Shading::Smooth);
    return combineMeshes({{unit, glm::scale(at(centre), radii)}});
}

MeshPtr roundedTorso(bool withTie) {
    // A chest that tapers to the waist and widens to the shoulders, as a man's seen from the side.
    std::vector<std::pair<MeshPtr, Mat4>> parts = {
        {loft({{-0.15f, 0.2f, 0.23f},
               {0.05f, 0.22f, 0.25f},
               {0.28f, 0.25f, 0.28f},
               {0.44f, 0.22f, 0.32f},
               {0.52f, 0.16f, 0.27f},
               {0.56f, 0.08f, 0.13f}}),
         Mat4(1.0f)},
    };
    if (withTie) {
        // The suit shirt: a collar round the neck and a tie down the front, its knot under the chin.
        parts.push_back({loft({{0.5f, 0.12f, 0.14f, 0.03f}, {0.6f, 0.11f, 0.13f, 0.03f}}, 10), Mat4(1.0f)});
        parts.push_back({platform::makeBox(Vec3(0.05f, 0.07f, 0.08f)), at(Vec3(0.2f, 0.5f, 0.0f))});
        // The 6 degree lean moves the top of the tie back by about 0.046 over its length of 0.44,
        // following the chest as it narrows towards the neck.
        parts.push_back(
            {loft({{0.0f, 0.02f, 0.05f}, {0.2f, 0.02f, 0.045f}, {0.44f, 0.02f, 0.03f}}, 6), at(Vec3(0.255f, 0.03f, 0.0f), 6.0f)});
    }
    return combineMeshes(parts);
}

// Wider at the top than the chest's lower edge, which it hides.
MeshPtr roundedBelly() { return loft({{0.0f, 0.2f, 0.22f}, {0.2f, 0.215f, 0.235f}, {0.42f, 0.215f, 0.24f}}); }

MeshPtr roundedHips() {
    return loft({{-0.15f, 0.19f, 0.22f}, {-0.05f, 0.225f, 0.25f}, {0.1f, 0.23f, 0.25f}, {0.19f, 0.21f, 0.235f}});
}

MeshPtr longJacketHem() { return loft({{-0.23f, 0.24f, 0.26f}, {-0.08f, 0.245f, 0.27f}, {0.07f, 0.235f, 0.265f}}); }

MeshPtr suitJacket() {
    // Cut a little short of the shirt's front, so the shirt and tie show down the middle.
    return loft({{-0.53f, 0.23f, 0.27f, -0.04f},
                 {-0.2f, 0.235f, 0.27f, -0.04f},
                 {0.05f, 0.24f, 0.28f, -0.04f},
                 {0.28f, 0.265f, 0.31f, -0.035f},
                 {0.44f, 0.24f, 0.34f, -0.04f},
                 {0.52f, 0.17f, 0.29f, -0.05f},
                 {0.56f, 0.1f, 0.16f, -0.06f}});
}

MeshPtr headSkin() {
    return combineMeshes({
        {ellipsoid(Vec3(0.23f, 0.26f, 0.21f), Vec3(0.02f, 0.24f, 0.0f), 10, 7), Mat4(1.0f)},
        {ellipsoid(Vec3(0.045f, 0.07f, 0.035f), Vec3(0.255f, 0.23f, 0.0f), 6, 4), Mat4(1.0f)},  // nose
        {ellipsoid(Vec3(0.04f, 0.065f, 0.03f), Vec3(0.0f, 0.25f, 0.205f), 6, 4), Mat4(1.0f)},   // ears
        {ellipsoid(Vec3(0.04f, 0.065f, 0.03f), Vec3(0.0f, 0.25f, -0.205f), 6, 4), Mat4(1.0f)},
    });
}

// Kept apart from headSkin so it can have its own colour, but drawn in the same space, so both
// need the same transform. The eyes reach x = 0.24 where the skull's surface is near 0.22, so they
// stand out slightly.
MeshPtr headFeatures(bool knittedCap) {
    std::vector<std::pair<MeshPtr, Mat4>> parts;
    for (const float side : {-1.0f, 1.0f}) {
        parts.push_back({ellipsoid(Vec3(0.022f, 0.032f, 0.028f), Vec3(0.218f, 0.29f, side * 0.09f), 6, 4), Mat4(1.0f)});
        parts.push_back({platform::makeBox(Vec3(0.03f, 0.026f, 0.09f)), at(Vec3(0.225f, 0.338f, side * 0.09f), -8.0f)});
    }
    parts.push_back({platform::makeBox(Vec3(0.02f, 0.016f, 0.085f)), at(Vec3(0.232f, 0.15f, 0.0f))});  // mouth
    // The cap is wider than the skull all round. The hair is set back instead: its front ends at x
    // = 0.19, behind the forehead, which leaves the face bare.
    if (knittedCap) {
        // A knitted cap pulled down to the brows, with its rolled edge.
        parts.push_back({ellipsoid(Vec3(0.245f, 0.18f, 0.228f), Vec3(-0.01f, 0.4f, 0.0f), 10, 6), Mat4(1.0f)});
        parts.push_back({loft({{0.33f, 0.245f, 0.228f, -0.01f}, {0.39f, 0.25f, 0.232f, -0.01f}}, 10), Mat4(1.0f)});
    } else {
        // Short dark hair, fuller on top and at the back.
        parts.push_back({ellipsoid(Vec3(0.235f, 0.18f, 0.222f), Vec3(-0.045f, 0.36f, 0.0f), 10, 6), Mat4(1.0f)});
    }
    return combineMeshes(parts);
}

// Uses the head's coordinates. Its front reaches x = 0.26 at chin height, where the skull is at
// about 0.22, so it covers the jaw.
MeshPtr beard() {
    return combineMeshes({
        {ellipsoid(Vec3(0.13f, 0.12f, 0.2f), Vec3(0.13f, 0.12f, 0.0f), 8, 5), Mat4(1.0f)},
        {ellipsoid(Vec3(0.03f, 0.025f, 0.07f), Vec3(0.25f, 0.18f, 0.0f), 6, 4), Mat4(1.0f)},  // moustache
    });
}

// Hangs down from the wrist at the origin to y = -0.2. It is symmetrical from side to side with
// the thumb in front, so one mesh fits either arm.
MeshPtr hand() {
    return combineMeshes({
        {ellipsoid(Vec3(0.055f, 0.1f, 0.045f), Vec3(0.0f, -0.1f, 0.0f), 6, 4), Mat4(1.0f)},
        {ellipsoid(Vec3(0.025f, 0.05f, 0.025f), Vec3(0.045f, -0.06f, 0.0f), 4, 3), Mat4(1.0f)},  // thumb
    });
}

// The upper reaches 0.27 ahead of the origin but only 0.09 behind it, so the toe points along +x.
MeshPtr shoe() {
    return combineMeshes({
        {ellipsoid(Vec3(0.18f, 0.07f, 0.085f), Vec3(0.09f, -0.03f, 0.0f), 8, 4), Mat4(1.0f)},
        {platform::makeBox(Vec3(0.37f, 0.035f, 0.16f)), at(Vec3(0.08f, -0.0925f, 0.0f))},  // sole and heel
    });
}

}  // namespace content
