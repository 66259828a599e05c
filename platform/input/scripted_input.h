#pragma once
// What happened at the input devices between two frames. SDL events are turned into these, and
// the headless harness hands the same events over for the next frame, so a test scripts a
// gesture frame by frame along the same path a real device takes.
//
// Positions are in screen pixels with the origin at the bottom-left and y up (a swipe upwards
// has a growing y), as the game's touch rules expect.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/controls.h"

namespace platform {

struct InputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxis,
        FocusLost,  // the window lost the keyboard focus, or the app went to the background
    };
    Kind kind = Kind::KeyDown;
    int64_t device = 0;  // finger id for touches, pad id for gamepads
    int code = 0;        // key, mouse button, pad button or pad axis
    Vec2 position{0.0f};
    float value = 0.0f;  // pad axis value, -1..1 (triggers 0..1)
};

struct ScriptedInput {
    std::vector<InputEvent> events;
    // Named buttons held and named axes set for this one frame, whatever the bindings say.
    std::map<std::string, bool> buttons;
    std::map<std::string, float> axes;
    std::optional<Vec2> screenSize;  // pixels

    ScriptedInput& touchDown(int64_t finger, Vec2 at) { return add({InputEvent::Kind::TouchDown, finger, 0, at, 0.0f}); }
    ScriptedInput& touchMove(int64_t finger, Vec2 to) { return add({InputEvent::Kind::TouchMove, finger, 0, to, 0.0f}); }
    ScriptedInput& touchUp(int64_t finger, Vec2 at) { return add({InputEvent::Kind::TouchUp, finger, 0, at, 0.0f}); }
    ScriptedInput& touchCancel(int64_t finger) { return add({InputEvent::Kind::TouchCancel, finger, 0, Vec2{0.0f}, 0.0f}); }
    ScriptedInput& keyDown(Key key) { return add({InputEvent::Kind::KeyDown, 0, key, Vec2{0.0f}, 0.0f}); }
    ScriptedInput& keyUp(Key key) { return add({InputEvent::Kind::KeyUp, 0, key, Vec2{0.0f}, 0.0f}); }
    // By name ("space"); an unknown name is a mistake in the test and is logged.
    ScriptedInput& keyDown(const std::string& name);
    ScriptedInput& keyUp(const std::string& name);
    ScriptedInput& mouseMove(Vec2 to) { return add({InputEvent::Kind::MouseMove, 0, 0, to, 0.0f}); }
    ScriptedInput& mouseDown(MouseButton b, Vec2 at) { return add({InputEvent::Kind::MouseDown, 0, int(b), at, 0.0f}); }
    ScriptedInput& mouseUp(MouseButton b, Vec2 at) { return add({InputEvent::Kind::MouseUp, 0, int(b), at, 0.0f}); }
    ScriptedInput& padAdded(int64_t pad) { return add({InputEvent::Kind::PadAdded, pad, 0, Vec2{0.0f}, 0.0f}); }
    ScriptedInput& padRemoved(int64_t pad) { return add({InputEvent::Kind::PadRemoved, pad, 0, Vec2{0.0f}, 0.0f}); }
    ScriptedInput& padButton(int64_t pad, PadButton b, bool down) {
        return add({down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp, pad, int(b), Vec2{0.0f}, 0.0f});
    }
    ScriptedInput& padAxis(int64_t pad, PadAxis axis, float value) {
        return add({InputEvent::Kind::PadAxis, pad, int(axis), Vec2{0.0f}, value});
    }
    ScriptedInput& focusLost() { return add({InputEvent::Kind::FocusLost, 0, 0, Vec2{0.0f}, 0.0f}); }
    ScriptedInput& button(const std::string& name, bool held = true) {
        buttons[name] = held;
        return *this;
    }
    ScriptedInput& axis(const std::string& name, float value) {
        axes[name] = value;
        return *this;
    }

    ScriptedInput& add(const InputEvent& event) {
        events.push_back(event);
        return *this;
    }
};

}  // namespace platform
