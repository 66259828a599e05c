#pragma once
// The rounded shapes the figures are dressed in, made in code: lofted torsos and hips (rings of
// ellipses, smooth shaded), a head with a face, hands, shoes, hair, a knitted cap and a beard.
// Every shape keeps to the room its box stood in before, so the figures keep their sizes; their
// colliders are the skeleton's and do not depend on these.
#include <vector>

#include "platform/render/mesh.h"

namespace content {

// One ring of a loft: at height y, an ellipse `forward` deep (along x, the way the figure
// faces) and `sideways` wide (along z), its middle moved `shift` along x.
struct LoftRing {
    float y;
    float forward;
    float sideways;
    float shift = 0.0f;
};
// A closed shape through the rings (bottom to top), its ends capped; smooth normals.
platform::MeshPtr loft(const std::vector<LoftRing>& rings, int segments = 10);
// A smooth ellipsoid with these radii around `centre`.
platform::MeshPtr ellipsoid(const platform::Vec3& radii, const platform::Vec3& centre = platform::Vec3(0.0f), int segments = 10,
                            int rings = 7);

platform::MeshPtr roundedTorso(bool withTie);  // on the chest bone
platform::MeshPtr roundedBelly();              // on the spine bone
platform::MeshPtr roundedHips();               // on the hips bone
platform::MeshPtr longJacketHem();             // the gunman's jacket over the belt, on the spine bone
platform::MeshPtr suitJacket();                // the hitman's jacket over the suit shirt, on the chest bone

// On the head bone: the skull with ears and nose (skin), and the eyes, brows and mouth with the
// hair (or the cap) in the hair's colour.
platform::MeshPtr headSkin();
platform::MeshPtr headFeatures(bool knittedCap);
platform::MeshPtr beard();

platform::MeshPtr hand();  // on a hand bone, hanging down its -y
platform::MeshPtr shoe();  // on a foot bone, the toe along +x

}  // namespace content
