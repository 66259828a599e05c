#pragma once
// Real devices through SDL: starts SDL's event, joystick and game-controller systems, drains the
// event queue once per frame and turns what it finds into InputEvents. Window events and the
// window keys are handed to the window first.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/input/scripted_input.h"

struct _SDL_GameController;

namespace platform {

class Engine;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool started() const { return started_; }
    bool hasTouchScreen() const;
    // screenSize (pixels) places normalised finger positions on the screen.
    void poll(Engine& engine, Vec2 screenSize, const std::function<void(const InputEvent&)>& emit);

private:
    bool started_ = false;
    std::map<int32_t, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace platform
