#pragma once
// The on-screen joystick: a drag area (this object's rectangle and image) and a knob. A touch
// that begins on the area owns the joystick until it ends; the knob follows it within `range`
// canvas units of the centre. Horizontal and vertical read -1..1 (up positive), 0 inside the
// dead zone. While no touch holds it, a gamepad's left stick drives it, and the mouse may drag
// it like a touch (both as the "ui" settings choose).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;

class OnScreenJoystick : public ComponentOf<OnScreenJoystick> {
public:
    Ref<RectTransform> knob;
    float range = 0.0f;     // 0: half the area's smaller side
    float deadZone = 0.1f;  // of the full travel

    void onCreate() override;

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 value() const { return value_; }
    bool held() const { return owner_ != kFree; }
    int owner() const { return owner_; }  // the pointer holding it; kFree when none

    static constexpr int kFree = -1000;

private:
    friend class UiModule;
    void setOffset(Vec2 offset, float travel);
    Vec2 value_{0.0f};
    int owner_ = kFree;
};

}  // namespace platform
