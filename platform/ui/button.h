#pragma once
// A button: clicked by a touch or the mouse released over it, or by the submit button while it
// is the current selection. It reacts only while interactable and while its image takes touches.
#include "platform/ui/selectable.h"

namespace platform {

class Button : public ComponentOf<Button>, public Selectable {
public:
    UiEvent onClick;

    Component& component() override { return *this; }
    void click() override {
        if (isInteractable()) onClick.invoke();
    }
};

}  // namespace platform
