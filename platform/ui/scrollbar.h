#pragma once
// A scroll bar: a value 0..1 and a handle whose length is `size` of the bar. When given a
// content rectangle and its viewport, the bar moves the content: value 1 shows the content's
// start (its top for a vertical bar), 0 its end.
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace platform {

class Scrollbar : public ComponentOf<Scrollbar>, public Selectable {
public:
    Scrollbar() { navigable = false; }

    SliderDirection direction = SliderDirection::BottomToTop;
    float size = 0.2f;
    Ref<RectTransform> handleRect;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    UiEvent onValueChanged;

    Component& component() override { return *this; }
    bool usesOwnImage() const override { return false; }
    float value() const { return value_; }
    void setValue(float value);  // clamped to 0..1; handlers run when it changes

    void pointerDown(Vec2 local) override { pointerDrag(local); }
    void pointerDrag(Vec2 local) override;
    void refreshVisuals() override;

private:
    float value_ = 1.0f;
};

}  // namespace platform
