#pragma once
// The side indicators' glow: white, opaque at the screen edge and fading towards the middle,
// soft at its top and bottom ends. One picture for each edge.
#include <memory>

namespace platform {
struct ImageData;
}

namespace content {

std::shared_ptr<const platform::ImageData> edgeGlowPicture(bool leftEdge);

}  // namespace content
