/*
 * Registers the joystick with the UI module and turns a drag offset into a knob position and a
 * value no longer than 1.
 */
#include "platform/ui/joystick.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace platform {

void OnScreenJoystick::onCreate() {
    if (UiModule* ui = engine().service<UiModule>()) ui->addJoystick(*this);
}

void OnScreenJoystick::setOffset(Vec2 offset, float travel) {
    if (travel <= 0.0f) {
        value_ = Vec2{0.0f};
        return;
    }
    Vec2 v = offset / travel;
    float length = glm::length(v);
    if (length > 1.0f) v /= length;
    if (RectTransform* k = knob.get()) k->anchoredPosition = v * travel;
    // Inside the dead zone the knob still moves; only the value reads zero.
    value_ = glm::length(v) < deadZone ? Vec2{0.0f} : v;
}

}  // namespace platform
