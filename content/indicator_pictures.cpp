/*
 * Paints a white strip of 64 by 256 pixels whose alpha is the product of a sideways and an
 * up-and-down fade; each call makes a new image.
 */
#include "content/indicator_pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui_draw_list.h"

namespace content {

std::shared_ptr<const platform::ImageData> edgeGlowPicture(bool leftEdge) {
    auto image = std::make_shared<platform::ImageData>();
    image->width = 64;
    image->height = 256;
    image->rgba.assign(size_t(image->width) * size_t(image->height) * 4, 255);
    for (int y = 0; y < image->height; ++y) {
        // Soft ends: full strength over the middle half, easing out to nothing at the ends.
        const float v = std::abs((float(y) + 0.5f) / float(image->height) * 2.0f - 1.0f);
        // v is 0 at mid-height and nears 1 at the ends, so this stays at 1 up to v = 0.6 and is
        // half at 0.8.
        const float ends = std::clamp((1.0f - v) * 2.5f, 0.0f, 1.0f);
        for (int x = 0; x < image->width; ++x) {
            // Zero at the chosen side's outermost column, one at the opposite column.
            const float fromEdge = (leftEdge ? float(x) : float(image->width - 1 - x)) / float(image->width - 1);
            const float falloff = (1.0f - fromEdge) * (1.0f - fromEdge);
            image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4 + 3] = uint8_t(255.0f * falloff * ends);
        }
    }
    return image;
}

}  // namespace content
