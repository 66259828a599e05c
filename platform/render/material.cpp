/*
 * Makes shared materials from the commonest settings; fields not passed keep the defaults of
 * Material, and the textured form builds on the plain one.
 */
#include "platform/render/material.h"

namespace platform {

MaterialPtr makeMaterial(const Vec4& color, bool lit, BlendMode blend) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->lit = lit;
    material->blend = blend;
    return material;
}

MaterialPtr makeTexturedMaterial(TexturePtr texture, const Vec4& color, bool lit, BlendMode blend) {
    MaterialPtr material = makeMaterial(color, lit, blend);
    material->mainTexture = std::move(texture);
    return material;
}

}  // namespace platform
