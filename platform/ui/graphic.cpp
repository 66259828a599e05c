/*
 * Multiplies a graphic's colour, state tint and optional material colour, clamping each channel.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

namespace platform {

Vec4 Graphic::drawnColor() const {
    Vec4 c = color * tint_;
    if (material) c *= material->color;
    return glm::clamp(c, Vec4{0.0f}, Vec4{1.0f});
}

}  // namespace platform
