#pragma once
// A coloured rectangle, optionally showing a picture.
#include <memory>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public ComponentOf<Image>, public Graphic {
public:
    std::shared_ptr<const ImageData> picture;  // none draws plain colour
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{1.0f, 1.0f};

    Component& component() override { return *this; }
    void draw(const RectTransform& rect, UiDrawContext& context) override;
};

}  // namespace platform
