/*
 * Folds a stream of device events into the picture of one frame. The caller runs beginFrame first,
 * which clears the last frame's edges and ages the touches, then apply for each event, and reads
 * the getters afterwards. Finger events and, if so set, the left mouse button go through
 * touchDown, touchMove and touchEnd, which share entries_ and the finger id bits. touches()
 * rebuilds its list from entries_ when something has changed since it was last read.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {

// A touch is admitted only while fewer than kMaxTouches entries exist, each holding one bit, so
// its id is at most 31 and the shifts below stay inside the word; a shift by 32 would be
// undefined.
static_assert(InputState::kMaxTouches <= 32, "finger ids are bits of one 32-bit word");

void InputState::beginFrame() {
    // Erasing must come before the loop that turns pending ends into real ones. A tap that goes
    // down and up in frame 1 shows Began there, Ended in frame 2 and is erased at the start of
    // frame 3; the other way round its end would never be seen.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [this](const TouchEntry& e) {
                                      const bool over =
                                          e.touch.phase == TouchPhase::Ended || e.touch.phase == TouchPhase::Cancelled;
                                      if (over) fingerIdsInUse_ &= ~(uint32_t(1) << e.touch.fingerId);
                                      return over;
                                  }),
                   entries_.end());
    for (TouchEntry& entry : entries_) {
        entry.touch.deltaPosition = Vec2{0.0f};
        if (entry.endPending) {
            // The stored position is still the one from the began frame, so the delta has to be
            // taken before it is overwritten.
            entry.touch.deltaPosition = entry.pendingPosition - entry.touch.position;
            entry.touch.position = entry.pendingPosition;
            entry.touch.phase = entry.pendingPhase;
            entry.endPending = false;
        } else {
            entry.touch.phase = TouchPhase::Stationary;
        }
    }
    keysDown_.clear();
    keysUp_.clear();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    focusLost_ = false;
    pressed_ = false;
    touchesChanged_ = true;
}

void InputState::apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::TouchDown:
            lastDevice_ = InputDevice::Touch;
            pressed_ = true;
            touchDown(event.device, event.position, false);
            break;
        case Kind::TouchMove: touchMove(event.device, event.position); break;
        case Kind::TouchUp: touchEnd(event.device, event.position, TouchPhase::Ended, true); break;
        case Kind::TouchCancel: touchEnd(event.device, event.position, TouchPhase::Cancelled, false); break;
        case Kind::KeyDown:
            lastDevice_ = InputDevice::Keyboard;
            // A repeated down for a key already held makes no new edge. A press and release within
            // one frame leave both keyDown and keyUp true while keyHeld is false.
            if (keysHeld_.insert(event.code).second) keysDown_.insert(event.code);
            pressed_ = true;
            break;
        case Kind::KeyUp:
            if (keysHeld_.erase(event.code) != 0) keysUp_.insert(event.code);
            break;
        case Kind::MouseMove:
            // A move event that repeats the known position does not make the mouse the last used
            // device.
            if (!mousePresent_ || event.position != mousePosition_) lastDevice_ = InputDevice::Mouse;
            mousePresent_ = true;
            mousePosition_ = event.position;
            if (mouseActsAsTouch_ && mouseHeld_[int(MouseButton::Left)]) touchMove(kMouseFinger, event.position);
            break;
        case Kind::MouseDown:
            if (!validButton(event.code)) break;
            mousePresent_ = true;
            mousePosition_ = event.position;
            lastDevice_ = InputDevice::Mouse;
            pressed_ = true;
            if (!mouseHeld_[event.code]) mouseDown_[event.code] = true;
            mouseHeld_[event.code] = true;
            if (mouseActsAsTouch_ && event.code == int(MouseButton::Left)) touchDown(kMouseFinger, event.position, true);
            break;
        case Kind::MouseUp:
            if (!validButton(event.code)) break;
            mousePosition_ = event.position;
            if (mouseHeld_[event.code]) mouseUp_[event.code] = true;
            mouseHeld_[event.code] = false;
            // The touch is ended without asking mouseActsAsTouch_, so switching that off during a
            // hold cannot leave the mouse's touch behind. With no such touch, touchEnd does
            // nothing.
            if (event.code == int(MouseButton::Left)) touchEnd(kMouseFinger, event.position, TouchPhase::Ended, true);
            break;
        case Kind::PadAdded:
            if (findPad(event.device) == nullptr) pads_.push_back(PadState{event.device, {}, {}});
            break;
        case Kind::PadRemoved:
            pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [&](const PadState& p) { return p.id == event.device; }),
                        pads_.end());
            break;
        case Kind::PadButtonDown:
        case Kind::PadButtonUp:
            if (PadState* pad = findPad(event.device); pad != nullptr && event.code >= 0 && event.code < kPadButtonCount) {
                pad->buttons[event.code] = event.kind == Kind::PadButtonDown;
                if (event.kind == Kind::PadButtonDown) lastDevice_ = InputDevice::Pad;
                if (event.kind == Kind::PadButtonDown) pressed_ = true;
            }
            break;
        case Kind::PadAxis:
            if (PadState* pad = findPad(event.device); pad != nullptr && event.code >= 0 && event.code < kPadAxisCount) {
                // From LeftTrigger up the codes are taken as triggers, which stop at 0: -0.3
                // becomes 0 on a trigger and stays -0.3 on a stick.
                float low = event.code >= int(PadAxis::LeftTrigger) ? 0.0f : -1.0f;
                // A value that is not a number rests the axis.
                pad->axes[event.code] = std::isnan(event.value) ? 0.0f : std::clamp(event.value, low, 1.0f);
                // Smaller values are stored all the same, but a slightly drifting stick neither
                // counts as a press nor takes over as the last device.
                if (std::abs(pad->axes[event.code]) >= 0.5f) {
                    lastDevice_ = InputDevice::Pad;
                    pressed_ = true;
                }
            }
            break;
        case Kind::FocusLost: focusLost_ = true; break;
    }
}

void InputState::touchDown(int64_t device, Vec2 at, bool fromMouse) {
    if (TouchEntry* existing = findTouch(device)) {
        // A lost end: the finger is down again, so the old touch simply moves there.
        touchMove(device, at);
        (void)existing;
        return;
    }
    if (entries_.size() >= size_t(kMaxTouches)) return;
    // The lowest finger id not in use: the lowest clear bit.
    const int fingerId = std::countr_one(fingerIdsInUse_);
    // With ids 0, 1 and 3 taken the word is 1011 in binary; two ones run up from the bottom, so
    // the new touch gets id 2.
    fingerIdsInUse_ |= uint32_t(1) << fingerId;
    TouchEntry entry;
    entry.device = device;
    entry.touch.fingerId = fingerId;
    entry.touch.phase = TouchPhase::Began;
    entry.touch.position = at;
    entry.touch.fromMouse = fromMouse;
    entries_.push_back(entry);
    touchesChanged_ = true;
}

void InputState::touchMove(int64_t device, Vec2 to) {
    TouchEntry* entry = findTouch(device);
    if (entry == nullptr || entry->endPending) return;
    if (entry->touch.phase == TouchPhase::Ended || entry->touch.phase == TouchPhase::Cancelled) return;
    // Several moves in one frame add up: x going from 10 to 14 to 20 gives 4 + 6 = 10.
    entry->touch.deltaPosition += to - entry->touch.position;
    entry->touch.position = to;
    // Began is kept, so a finger that lands and moves in the same frame still shows its start.
    if (entry->touch.phase == TouchPhase::Stationary) entry->touch.phase = TouchPhase::Moved;
    touchesChanged_ = true;
}

void InputState::touchEnd(int64_t device, Vec2 at, TouchPhase phase, bool hasPosition) {
    TouchEntry* entry = findTouch(device);
    if (entry == nullptr || entry->endPending) return;
    if (entry->touch.phase == TouchPhase::Ended || entry->touch.phase == TouchPhase::Cancelled) return;
    // A cancel brings no position, so the touch ends where it was last seen.
    Vec2 where = hasPosition ? at : entry->touch.position;
    if (entry->touch.phase == TouchPhase::Began) {
        entry->endPending = true;
        entry->pendingPhase = phase;
        entry->pendingPosition = where;
    } else {
        entry->touch.deltaPosition += where - entry->touch.position;
        entry->touch.position = where;
        entry->touch.phase = phase;
    }
    touchesChanged_ = true;
}

InputState::TouchEntry* InputState::findTouch(int64_t device) {
    for (TouchEntry& entry : entries_) {
        if (entry.device != device) continue;
        // An ended entry stays until the next beginFrame but no longer answers for its device, so
        // a finger landing again in that frame gets an entry and an id of its own.
        if (entry.touch.phase == TouchPhase::Ended || entry.touch.phase == TouchPhase::Cancelled) continue;
        return &entry;
    }
    return nullptr;
}

PadState* InputState::findPad(int64_t id) {
    for (PadState& pad : pads_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

// The reference is to one buffer that is refilled on each rebuild; a caller that wants to compare
// frames must copy it.
const std::vector<Touch>& InputState::touches() const {
    if (touchesChanged_) {
        touches_.clear();
        for (const TouchEntry& entry : entries_) touches_.push_back(entry.touch);
        touchesChanged_ = false;
    }
    return touches_;
}

}  // namespace platform
