#pragma once
// The rectangle of an interface element, placed in its parent's rectangle by anchors (fractions
// of the parent, 0..1 from the bottom-left), a pivot (the point of the rectangle that sits at
// its position), a position relative to the anchors and a size added to the anchors' span.
// The object's own local position is added to that position, its local scale scales the
// rectangle and its rotation about z turns it; an inactive object is hidden with its children.
// Children draw after their parent, in child order.
//
// In a world-space canvas the element stands where its object's transform puts it.
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform : public ComponentOf<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Anchored at one point of the parent with a fixed size.
    void place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // Filling the parent, less the given margins.
    void stretch(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f) {
        anchorMin = Vec2{0.0f};
        anchorMax = Vec2{1.0f};
        anchoredPosition = Vec2{(left - right) * 0.5f, (bottom - top) * 0.5f};
        sizeDelta = Vec2{-(left + right), -(bottom + top)};
    }

    // Results of the latest layout pass.
    Vec2 rectSize() const { return size_; }
    // Local rectangle corners relative to the pivot, in the element's units.
    Vec2 rectMin() const { return -pivot * size_; }
    Vec2 rectMax() const { return (Vec2{1.0f} - pivot) * size_; }
    // From the element's local units to window pixels (y down) or world units.
    const Mat4& toOutput() const { return toOutput_; }
    // Corners top-left, top-right, bottom-right, bottom-left in the output space.
    std::array<Vec3, 4> corners() const;
    Vec3 centre() const;
    // The output point in the element's local units (pixels in, for screen canvases).
    Vec2 toLocal(Vec2 outputPoint) const;
    bool contains(Vec2 outputPoint) const;
    bool laidOut() const { return laidOut_; }

private:
    friend class UiModule;
    Mat4 toOutput_{1.0f};
    Vec2 size_{0.0f};
    bool laidOut_ = false;
};

}  // namespace platform
