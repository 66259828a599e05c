#pragma once
// The input service. Once per frame (the first step of the frame) it reads every device event
// from SDL, or in headless runs the input injected for that frame, and holds the result for the
// whole frame: touches, keys, the mouse, gamepads, the screen size and the named buttons and
// axes of the input map.
//
// It owns SDL's event pump: window events and the window keys go to the window first
// (handleWindowEvent), a quit request asks the engine to quit.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/input/input_binding.h"
#include "platform/input/input_state.h"
#include "platform/input/scripted_input.h"

namespace platform {

class Engine;
class Settings;
class SdlInput;

struct InputOptions {
    bool useSdl = false;  // read real devices; false in headless runs (no SDL at all)
    // Bindings and input settings; the engine's Settings service when null. Without either there
    // are no named inputs and the input section's defaults hold.
    Settings* settings = nullptr;
    Vec2 headlessScreenSize{1920.0f, 1080.0f};
};

class InputModule : public EngineModule {
public:
    InputModule(Engine& engine, const InputOptions& options);
    ~InputModule() override;

    void pollInput() override;

    // Scripted input for the next frame (several calls add up). Used by the headless harness,
    // the built-in player and replays; it is part of recordedFrame().
    void inject(const ScriptedInput& input);
    // Input the game makes from other input (swipes made from keys, say), for the
    // next frame. It acts like inject() but stays out of recordedFrame(): a replay's recorded
    // keys make it again, so recording it too would double it. It is applied before the
    // frame's device and injected events.
    void injectSynthetic(const ScriptedInput& input);

    // Touches of this frame, in the order they began. On desktop the mouse's left button
    // is one more touch.
    const std::vector<Touch>& touches() const { return state_.touches(); }
    int touchCount() const { return int(state_.touches().size()); }
    const Touch& touch(int index) const { return state_.touches().at(size_t(index)); }

    bool getKey(Key key) const { return state_.keyHeld(key); }
    bool getKeyDown(Key key) const { return state_.keyDown(key); }
    bool getKeyUp(Key key) const { return state_.keyUp(key); }
    // By name ("space", "1", "minus"); an unknown name is logged once and reads as not held.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;

    bool getMouseButton(int button) const { return state_.mouseHeld(button); }
    bool getMouseButtonDown(int button) const { return state_.mouseDown(button); }
    bool getMouseButtonUp(int button) const { return state_.mouseUp(button); }
    // Pixels, origin bottom-left, y up.
    Vec2 mousePosition() const { return state_.mousePosition(); }
    bool mousePresent() const { return state_.mousePresent(); }

    // Named buttons and axes of the input map. A name nothing binds reads as not held and 0
    // (logged once).
    bool getButton(std::string_view name) const;      // held
    bool getButtonDown(std::string_view name) const;  // went down this frame
    bool getButtonUp(std::string_view name) const;    // went up this frame
    float getAxis(std::string_view name) const;       // -1..1 (0..1 for a trigger)
    bool hasInput(std::string_view name) const;

    // Replaces the bindings of one name. Nothing when they are fine, else the complaint (the
    // name keeps its old bindings).
    std::optional<std::string> setBindings(const std::string& name, const std::vector<std::string>& bindings);
    const std::vector<InputBinding>* bindings(std::string_view name) const;

    // Gamepads in the order they were connected, their axes after the dead zone.
    int padCount() const { return int(state_.pads().size()); }
    bool padButton(int pad, PadButton button) const;
    float padAxis(int pad, PadAxis axis) const;
    float padDeadZone() const { return padDeadZone_; }

    // The window lost its focus (or the app went to the background) in this frame.
    bool focusLost() const { return state_.focusLost(); }
    // The device the player last used, and whether anything was pressed in this frame.
    InputDevice lastDevice() const { return state_.lastDevice(); }
    bool anyPress() const { return state_.anyPress(); }

    int screenWidth() const { return int(screenSize_.x); }
    int screenHeight() const { return int(screenSize_.y); }
    Vec2 screenSize() const { return screenSize_; }

    bool usesSdl() const { return sdl_ != nullptr; }

    // Everything this frame's input was made of (device events, injected events, injected names,
    // the screen size). Injected into a headless run, frame by frame, it gives the same input
    // again: recording and replaying a run.
    const ScriptedInput& recordedFrame() const { return recorded_; }

private:
    struct NamedState {
        float value = 0.0f;
        bool held = false;
        bool wasHeld = false;
    };
    void applyEvent(const InputEvent& event) {
        state_.apply(event);
        recorded_.events.push_back(event);
    }
    void updateNamedInputs();
    float bindingValue(const InputBinding& binding) const;
    float deadZoned(float raw) const;
    const NamedState* named(std::string_view name) const;
    void reportUnknown(const std::string& what) const;

    Engine& engine_;
    InputState state_;
    std::unique_ptr<SdlInput> sdl_;
    ScriptedInput pending_;
    ScriptedInput pendingSynthetic_;
    ScriptedInput recorded_;
    std::map<std::string, std::vector<InputBinding>, std::less<>> bindings_;
    std::map<std::string, NamedState, std::less<>> named_;
    std::map<std::string, bool> forcedButtons_;
    std::map<std::string, float> forcedAxes_;
    Vec2 screenSize_;
    Vec2 headlessScreenSize_;
    float padDeadZone_ = 0.2f;
    mutable std::vector<std::string> reported_;
};

InputModule& installInput(Engine& engine, const InputOptions& options);

}  // namespace platform
