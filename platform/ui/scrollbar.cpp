/*
 * Turns a drag along the bar into a value from 0 to 1, and that value back into the place of the
 * handle and the content. A drag goes through setValue, which stores the value, refreshes the
 * visuals and then runs the handlers, so a handler already reads the new value.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

void Scrollbar::setValue(float value) {
    // std::clamp passes NaN through, and NaN never equals itself, so without this test each such
    // call would count as a change.
    float next = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (next == value_) return;
    value_ = next;
    refreshVisuals();
    onValueChanged.invoke();
}

void Scrollbar::pointerDrag(Vec2 local) {
    RectTransform* rect = object().getComponent<RectTransform>();
    if (rect == nullptr) return;
    int axis = vertical(direction) ? 1 : 0;
    float length = rect->rectSize()[axis];
    float handle = std::clamp(size, 0.0f, 1.0f);
    float travel = length * (1.0f - handle);
    if (travel <= 0.0f) return;
    // Half a handle is taken off so that the handle centres on the pointer: on a bar of 200 with
    // size 0.2, a point 100 from the low edge gives (100 - 20) / 160 = 0.5.
    float t = (local[axis] - rect->rectMin()[axis] - length * handle * 0.5f) / travel;
    setValue(reversed(direction) ? 1.0f - t : t);
}

void Scrollbar::refreshVisuals() {
    int axis = vertical(direction) ? 1 : 0;
    float handle = std::clamp(size, 0.0f, 1.0f);
    float t = reversed(direction) ? 1.0f - value_ : value_;
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin[axis] = t * (1.0f - handle);
        h->anchorMax[axis] = t * (1.0f - handle) + handle;
    }
    RectTransform* c = content.get();
    RectTransform* v = viewport.get();
    if (c != nullptr && v != nullptr) {
        float overflow = std::max(0.0f, c->rectSize()[axis] - v->rectSize()[axis]);
        // Vertical content hangs from the viewport's top and moves up as the value falls.
        if (axis == 1) {
            c->anchoredPosition.y = (1.0f - value_) * overflow;
        } else {
            c->anchoredPosition.x = -value_ * overflow;
        }
    }
}

}  // namespace platform
