/*
 * Turns the element's rectangle and drawn colour into one quad on the batch; a fully transparent
 * image adds none, even with a picture.
 */
#include "platform/ui/image.h"

#include "platform/ui/rect_transform.h"

namespace platform {

void Image::draw(const RectTransform& rect, UiDrawContext& context) {
    Vec4 c = drawnColor();
    if (c.w <= 0.0f) return;
    UiQuad quad;
    auto corners = rect.corners();
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[size_t(i)];
    quad.uvMin = uvMin;
    quad.uvMax = uvMax;
    quad.color = c;
    quad.image = picture;
    context.batch->quads.push_back(std::move(quad));
}

}  // namespace platform
