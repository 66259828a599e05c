#pragma once
// A flat picture in the world: a quad in its object's xy plane, tinted by a colour, always
// blended and unlit.
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace platform {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    TexturePtr sprite;  // none draws plain colour
    Vec4 color{1.0f};
    Vec2 size{1.0f};   // world units before the object's scale
    Vec2 pivot{0.5f};  // 0,0 the bottom-left corner
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
    int sortingOrder = 0;  // higher draws later among sprites at the same depth

    void onCreate() override;
};

}  // namespace platform
