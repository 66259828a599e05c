#pragma once
// What buttons, toggles, sliders and scroll bars share: whether they are interactable, the image
// they tint by state (normal, highlighted, pressed, selected, disabled) and that must take
// touches for them to react, and their part in keyboard and pad navigation.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Image;
class RectTransform;

struct ColorBlock {
    Vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selected{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectableState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable {
public:
    virtual ~Selectable() = default;

    bool interactable = true;
    // The image tinted by state. Buttons and toggles use the image on their own object when none
    // is set; sliders and scroll bars tint only an image given here (their own is a background).
    Ref<Image> targetGraphic;
    ColorBlock colors;
    bool navigable = true;  // reached by keyboard and pad navigation
    UiEvent onCancel;       // the cancel button while this is the selection

    virtual Component& component() = 0;
    // Interactable, enabled and shown.
    bool isInteractable() const;
    // The image that is tinted and must take touches.
    Image* image() const;
    virtual bool usesOwnImage() const { return true; }
    // Interactable and its image (if it has one) takes touches.
    bool reactsToPointer() const;
    SelectableState state(bool selected) const;

    // Called by the interface module.
    virtual void pointerDown(Vec2 /*local*/) {}
    virtual void pointerDrag(Vec2 /*local*/) {}
    virtual void click() {}  // released over it, or submitted while selected
    virtual void submit() { click(); }
    virtual void refreshVisuals() {}  // before layout: fills, handles, checkmarks
    // A navigation move (0 right, 1 up, 2 left, 3 down) the selection keeps and acts on itself,
    // as a slider's value follows the keys along its axis; false lets the selection move on.
    virtual bool step(int /*direction*/) { return false; }

    bool hovered() const { return hoverCount_ > 0; }
    bool pressed() const { return pressCount_ > 0; }

private:
    friend class UiModule;
    int hoverCount_ = 0;
    int pressCount_ = 0;
};

}  // namespace platform
