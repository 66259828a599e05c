/*
 * Stores a changed on/off state, shows it on the checkmark and then runs the handlers; setting the
 * same state again does nothing.
 */
#include "platform/ui/toggle.h"

#include "platform/core/object.h"

namespace platform {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    refreshVisuals();
    onValueChanged.invoke();
}

void Toggle::refreshVisuals() {
    if (Object* mark = checkmark.get(); mark != nullptr && mark->activeSelf() != isOn_) mark->setActive(isOn_);
}

}  // namespace platform
