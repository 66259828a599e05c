#pragma once
// A value between a minimum and a maximum, shown by a fill (its rectangle is stretched over the
// filled part of its parent) and an optional handle. A touch or the mouse drags it over the
// rectangle the fill and handle move in; keys and pad step it along its axis.
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ComponentOf<Slider>, public Selectable {
public:
    Slider() { navigable = false; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;

    Component& component() override { return *this; }
    bool usesOwnImage() const override { return false; }
    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); handlers run when it changes.
    void setValue(float value);
    void setValueWithoutNotify(float value) { value_ = constrain(value); }
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void pointerDown(Vec2 local) override;
    void pointerDrag(Vec2 local) override;
    void refreshVisuals() override;
    // Keys and pad along the slider's axis move it by a tenth of its range (one for whole numbers).
    bool step(int move) override;

private:
    float constrain(float value) const;
    RectTransform* dragArea() const;
    Vec2 inDragArea(Vec2 local) const;  // from the slider's units to its drag area's
    bool dragging_ = false;             // the press began on the bar
    float value_ = 0.0f;
};

}  // namespace platform
