#pragma once
// An on/off switch. Its value-changed handlers run whenever the value changes, whether a touch
// or code changed it; they read isOn().
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace platform {

class Object;

class Toggle : public ComponentOf<Toggle>, public Selectable {
public:
    UiEvent onValueChanged;
    Ref<Object> checkmark;  // shown while on

    Component& component() override { return *this; }
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    void click() override {
        if (isInteractable()) setIsOn(!isOn_);
    }
    void refreshVisuals() override;

private:
    bool isOn_ = true;
};

}  // namespace platform
