#pragma once
// Places the active children of its object in a row or a column, each at its own size, with
// padding and spacing, the whole run aligned in the parent (the shop's item slot). Children's
// anchors are ignored while a group places them.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;

enum class LayoutDirection { Horizontal, Vertical };

class LayoutGroup : public ComponentOf<LayoutGroup> {
public:
    LayoutDirection direction = LayoutDirection::Horizontal;
    float spacing = 0.0f;
    Vec4 padding{0.0f};               // left, right, top, bottom
    Vec2 childAlignment{0.5f, 0.5f};  // 0..1 from the left and from the bottom

    // The pivot position of each child in the parent's local units, in child order (the
    // parent's rectangle runs from `lo` to `hi`). Inactive children get no place.
    void arrange(const std::vector<RectTransform*>& children, Vec2 lo, Vec2 hi, std::vector<Vec2>& places) const;
};

}  // namespace platform
