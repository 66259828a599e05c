#pragma once
// Materials: how a surface looks. A material is shared (std::shared_ptr) by every renderer that
// uses it, so one colour change shows on all of them; a renderer can take a private copy.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class BlendMode {
    Opaque,    // writes depth, no blending
    Alpha,     // colour alpha blends over what is behind, drawn back to front
    Additive,  // adds light (flashes, sparks, glows)
};

struct Material {
    std::string name;
    Vec4 color{1.0f};         // multiplies the texture; components above 1 brighten to white
    TexturePtr mainTexture;   // none draws plain colour
    Vec2 textureScale{1.0f};  // uv tiling
    Vec2 textureOffset{0.0f};
    bool lit = true;  // false: colour as it is, no lights or shadows
    BlendMode blend = BlendMode::Opaque;
    float emission = 0.0f;  // glows by itself: lamps, windows, screens
    bool twoSided = false;  // blended materials are always drawn from both sides
    bool decal = false;     // pulled towards the camera so it sits on the surface it marks
    bool castShadows = true;
    float rim = 0.0f;  // how much of the scene's rim light outlines it (figures 1, the room 0)

    // A private copy for one renderer.
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};

using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr makeMaterial(const Vec4& color, bool lit = true, BlendMode blend = BlendMode::Opaque);
MaterialPtr makeTexturedMaterial(TexturePtr texture, const Vec4& color = Vec4(1.0f), bool lit = true,
                                 BlendMode blend = BlendMode::Opaque);

}  // namespace platform
