#pragma once
// What the user interface hands the renderer each frame: textured, tinted quads grouped by
// canvas. The interface toolkit fills it; the renderer draws it last, in order.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Pixels made on the CPU (a glyph atlas, a picture). The renderer uploads it again whenever
// version changes.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    uint64_t version = 1;
    bool smooth = true;    // linear filtering; false keeps hard pixels
    bool repeat = false;   // wrap uv outside 0..1 (tiled floors); false clamps to the edge
    bool mipmaps = false;  // smaller copies for surfaces seen far away or at a slant
};

struct UiQuad {
    // Corners in order: top-left, top-right, bottom-right, bottom-left. Screen canvases use
    // window pixels with y down (z ignored); world canvases use world units.
    Vec3 corners[4];
    Vec2 uvMin{0.0f, 0.0f};  // uv (0,0) is the image's top-left
    Vec2 uvMax{1.0f, 1.0f};
    Vec4 color{1.0f};
    std::shared_ptr<const ImageData> image;  // null draws plain colour
};

enum class CanvasSpace { Screen, World };

struct UiCanvasBatch {
    CanvasSpace space = CanvasSpace::Screen;
    int sortOrder = 0;          // lower draws first
    std::vector<UiQuad> quads;  // drawn in this order
};

class UiDrawList {
public:
    void clear() { batches_.clear(); }
    UiCanvasBatch& beginCanvas(CanvasSpace space, int sortOrder) {
        batches_.push_back(UiCanvasBatch{space, sortOrder, {}});
        return batches_.back();
    }
    const std::vector<UiCanvasBatch>& batches() const { return batches_; }
    std::vector<UiCanvasBatch>& batches() { return batches_; }

private:
    std::vector<UiCanvasBatch> batches_;
};

}  // namespace platform
