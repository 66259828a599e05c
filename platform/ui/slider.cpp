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
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

void Slider::pointerDrag(Vec2 local) {
    RectTransform* rect = object().getComponent<RectTransform>();
    if (rect == nullptr) return;
    Vec2 lo = rect->rectMin(), size = rect->rectSize();
    int axis = vertical(direction) ? 1 : 0;
    if (size[axis] <= 0.0f) return;
    float t = (local[axis] - lo[axis]) / size[axis];
    setNormalizedValue(reversed(direction) ? 1.0f - t : t);
}

void Slider::refreshVisuals() {
    float t = normalizedValue();
    int axis = vertical(direction) ? 1 : 0;
    bool back = reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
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
