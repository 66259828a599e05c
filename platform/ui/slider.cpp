/*
 * Maps presses, drags and key steps to a value in the slider's range, and the value back to the
 * anchors of the fill and handle. Changes from input end in setValue, which constrains the value,
 * stores it, refreshes the visuals and then runs the handlers. pointerDown decides whether a drag
 * counts, and pointerDrag ignores movement until it has.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::constrain(float value) const {
    // The range may be given backwards, but std::clamp needs its low bound first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float value) {
    float next = constrain(value);
    if (next == value_) return;
    value_ = next;
    refreshVisuals();
    onValueChanged.invoke();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // A backwards range works too, as both signs cancel: from 10 to 0, a value of 2.5 gives -7.5 /
    // -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

RectTransform* Slider::dragArea() const {
    // The fill and the handle move over their parent's rectangle, which may be a bar inside a
    // wider slider (a whole options row that is easy to reach): a drag maps over that bar.
    for (const Ref<RectTransform>& part : {fillRect, handleRect}) {
        if (RectTransform* r = part.get(); r != nullptr && r->object().parent() != nullptr) {
            // Null when the parent has no rectangle, so callers must check the result.
            return r->object().parent()->getComponent<RectTransform>();
        }
    }
    return object().getComponent<RectTransform>();
}

Vec2 Slider::inDragArea(Vec2 local) const {
    RectTransform* own = object().getComponent<RectTransform>();
    RectTransform* area = dragArea();
    if (own == nullptr || area == nullptr || area == own) return local;
    // The two rectangles share only the output space, so the point goes out through one and back
    // in through the other.
    return area->toLocal(Vec2(own->toOutput() * Vec4(local, 0.0f, 1.0f)));
}

void Slider::pointerDown(Vec2 local) {
    // A press beside the bar (on a row's label) only selects the slider.
    RectTransform* area = dragArea();
    dragging_ = false;
    if (area == nullptr) return;
    const int axis = vertical(direction) ? 1 : 0;
    // A handle at either end sticks out by half its length: with a bar from 0 to 200 and a handle
    // of 20, presses from -10 to 210 count.
    const float slack = handleRect.get() != nullptr ? handleRect.get()->rectSize()[axis] * 0.5f : 0.0f;
    const float at = inDragArea(local)[axis];
    dragging_ = at >= area->rectMin()[axis] - slack && at <= area->rectMax()[axis] + slack;
    // Called at once so that the value jumps to the press. Later drags may leave the bar, and the
    // value then stops at its end.
    pointerDrag(local);
}

void Slider::pointerDrag(Vec2 local) {
    RectTransform* area = dragArea();
    if (!dragging_ || area == nullptr) return;
    const int axis = vertical(direction) ? 1 : 0;
    Vec2 lo = area->rectMin(), size = area->rectSize();
    if (size[axis] <= 0.0f) return;
    float t = (inDragArea(local)[axis] - lo[axis]) / size[axis];
    setNormalizedValue(reversed(direction) ? 1.0f - t : t);
}

bool Slider::step(int move) {
    const bool horizontalMove = move == 0 || move == 2;
    if (horizontalMove == vertical(direction)) return false;
    // Right and up (moves 0 and 1) grow the value, unless the slider runs the other way.
    float sign = move <= 1 ? 1.0f : -1.0f;
    if (reversed(direction)) sign = -sign;
    const float amount = wholeNumbers ? 1.0f : (maxValue - minValue) / 10.0f;
    setValue(value_ + sign * amount);
    // True even when the value was already at its end, so the selection stays on the slider.
    return true;
}

void Slider::refreshVisuals() {
    float t = normalizedValue();
    int axis = vertical(direction) ? 1 : 0;
    bool back = reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        // Reversed sliders fill from the far end: at t = 0.25 the fill spans 0.75 to 1 and the
        // handle sits at 0.75.
        fill->anchorMin[axis] = back ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = back ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = back ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace platform
