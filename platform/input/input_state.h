#pragma once
// The state of the input devices for one frame, built from InputEvents: touches with their
// phases, keys, mouse buttons and gamepads. It knows nothing of SDL, so real devices and
// scripted input take the same path.
#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/input/scripted_input.h"

namespace platform {

// The kind of device the player last used: the controls page and the HUD's key signs show its
// controls. A mouse player has a keyboard at hand too.
enum class InputDevice { Touch, Keyboard, Mouse, Pad };

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;  // the lowest number not in use when the touch began
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};       // pixels, origin bottom-left, y up
    Vec2 deltaPosition{0.0f};  // moved since the last frame
    bool fromMouse = false;    // the mouse acting as a touch
};

struct PadState {
    int64_t id = 0;
    std::array<bool, kPadButtonCount> buttons{};
    std::array<float, kPadAxisCount> axes{};  // raw, -1..1 (triggers 0..1)
};

class InputState {
public:
    // The device id the mouse's touch uses.
    static constexpr int64_t kMouseFinger = -1;
    // The most touches held at once, counting those ending this frame and the mouse's. Phones
    // report ten fingers; further touches down are ignored until one ends, so a storm of
    // touches costs a bounded amount per event and finger ids stay below this number.
    static constexpr int kMaxTouches = 16;

    // Ends the touches that ended last frame, ages the rest and forgets this-frame edges.
    void beginFrame();
    void apply(const InputEvent& event);

    void setMouseActsAsTouch(bool on) { mouseActsAsTouch_ = on; }

    // Touches in the order they began.
    const std::vector<Touch>& touches() const;

    bool keyHeld(Key key) const { return keysHeld_.count(key) != 0; }
    bool keyDown(Key key) const { return keysDown_.count(key) != 0; }
    bool keyUp(Key key) const { return keysUp_.count(key) != 0; }

    bool mouseHeld(int button) const { return validButton(button) && mouseHeld_[button]; }
    bool mouseDown(int button) const { return validButton(button) && mouseDown_[button]; }
    bool mouseUp(int button) const { return validButton(button) && mouseUp_[button]; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool mousePresent() const { return mousePresent_; }

    // Gamepads in the order they were connected.
    const std::vector<PadState>& pads() const { return pads_; }

    // The window lost its focus (or the app went to the background) in this frame.
    bool focusLost() const { return focusLost_; }
    // The device of the last deliberate input: a touch, a mouse move or press, a key, a pad
    // button or a stick pushed past half way.
    InputDevice lastDevice() const { return lastDevice_; }
    void setLastDevice(InputDevice device) { lastDevice_ = device; }
    // Input the game makes for itself (the keys' swipes) is applied without changing the device
    // the player last used.
    void applySynthetic(const InputEvent& event) {
        const InputDevice player = lastDevice_;
        const bool pressed = pressed_;
        apply(event);
        lastDevice_ = player;
        pressed_ = pressed;
    }
    // Something was pressed in this frame: a touch began, a key, a mouse or a pad button went
    // down, or a stick was pushed past half way.
    bool anyPress() const { return pressed_; }

private:
    struct TouchEntry {
        int64_t device = 0;
        Touch touch;
        // An end that arrived in the frame the touch began waits a frame, so every touch shows
        // its began phase once.
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
        Vec2 pendingPosition{0.0f};
    };
    static bool validButton(int button) { return button >= 0 && button < kMouseButtonCount; }
    void touchDown(int64_t device, Vec2 at, bool fromMouse);
    void touchMove(int64_t device, Vec2 to);
    void touchEnd(int64_t device, Vec2 at, TouchPhase phase, bool hasPosition);
    TouchEntry* findTouch(int64_t device);
    PadState* findPad(int64_t id);

    std::vector<TouchEntry> entries_;  // at most kMaxTouches
    uint32_t fingerIdsInUse_ = 0;      // bit n: finger id n belongs to an entry
    // The list touches() gives, rebuilt only when it is read after a change.
    mutable std::vector<Touch> touches_;
    mutable bool touchesChanged_ = false;
    std::unordered_set<Key> keysHeld_, keysDown_, keysUp_;
    std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePosition_{0.0f};
    bool mousePresent_ = false;
    bool mouseActsAsTouch_ = true;
    bool focusLost_ = false;
    InputDevice lastDevice_ = InputDevice::Touch;
    bool pressed_ = false;
    std::vector<PadState> pads_;
};

}  // namespace platform
