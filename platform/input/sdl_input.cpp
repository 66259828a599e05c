/*
 * Drains SDL's event queue and passes on InputEvents in the game's terms: pixel positions measured
 * from the bottom left, axis values from -1 to 1 and pads known by their joystick instance id. The
 * constructor starts the SDL subsystems and sets started_; without that flag poll does nothing.
 * poll opens and closes gamepads as they come and go, keeping them in controllers_, and the
 * destructor closes those that remain. A quit goes to the engine as a request, not out as an
 * event.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/window.h"

namespace platform {
namespace {

// Start and stop share this one set of flags because SDL counts the users of each subsystem, and
// every start needs its matching quit.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// SDL measures the mouse from the top; the game measures from the bottom.
Vec2 fromTop(int x, int y, Vec2 screen) { return Vec2{float(x), screen.y - float(y)}; }

// The raw range is lopsided, -32768 to 32767, so each half has its own divisor and both ends land
// exactly on -1 and 1; -32768 / 32767 would fall just below -1.
float axisValue(Sint16 raw) { return raw >= 0 ? float(raw) / 32767.0f : float(raw) / 32768.0f; }

}  // namespace

SdlInput::SdlInput() {
    // Touches and the mouse are kept apart here: the input module makes the mouse a touch itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log("input: cannot start SDL input (", SDL_GetError(), "); running without devices");
        return;
    }
    started_ = true;
}

bool SdlInput::hasTouchScreen() const { return started_ && SDL_GetNumTouchDevices() > 0; }

SdlInput::~SdlInput() {
    // The controllers have to be closed while their subsystem is still running.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

void SdlInput::poll(Engine& engine, Vec2 screen, const std::function<void(const InputEvent&)>& emit) {
    if (!started_) return;
    Window* window = engine.service<Window>();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_KEYDOWN) {
            // An event the window takes goes no further, so a key it uses gives no KeyDown.
            // Releases are not offered to it and still come out as KeyUp, which InputState ignores
            // for a key it does not hold.
            if (handleWindowEvent(window, e)) continue;
            // A window event can mean a new size, and the mouse and finger positions later in this
            // same queue are worked out from screen.
            if (window != nullptr) screen = Vec2{float(window->width()), float(window->height())};
        }
        InputEvent out;
        switch (e.type) {
            case SDL_QUIT: engine.requestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_MINIMIZED) break;
                out.kind = InputEvent::Kind::FocusLost;
                emit(out);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.kind = InputEvent::Kind::FocusLost;
                emit(out);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A key kept down gives one KeyDown; the repeats SDL sends after it are dropped.
                if (e.key.repeat != 0) break;
                out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                out.code = e.key.keysym.sym;
                emit(out);
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL makes out of touches carry this id. The finger arrives as
                // a finger event as well, so letting these by would count it twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                out.kind = InputEvent::Kind::MouseMove;
                out.position = fromTop(e.motion.x, e.motion.y, screen);
                emit(out);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
                out.code = button;
                out.position = fromTop(e.button.x, e.button.y, screen);
                emit(out);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                           : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                    : InputEvent::Kind::TouchMove;
                out.device = int64_t(e.tfinger.fingerId);
                // SDL gives finger positions as fractions from the top left. On a screen of 1000
                // by 500, (0.25, 0.2) becomes (250, 400).
                out.position = Vec2{e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
                emit(out);
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
                if (controller == nullptr) {
                    log("input: cannot open gamepad ", e.cdevice.which, ": ", SDL_GetError());
                    break;
                }
                // In an added event, cdevice.which is a device index, which can shift as pads come
                // and go. The removed, button and axis events carry the instance id instead, so
                // that is the key for controllers_ and the id sent out.
                int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (controllers_.count(id) != 0) {
                    // Opening a pad that is already open raises SDL's reference count, so this
                    // extra open needs its own close.
                    SDL_GameControllerClose(controller);  // SDL reports pads present at start twice
                    break;
                }
                controllers_[id] = controller;
                log("input: gamepad connected: ",
                    SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed");
                out.kind = InputEvent::Kind::PadAdded;
                out.device = id;
                emit(out);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = controllers_.find(e.cdevice.which);
                // A pad that could not be opened has no entry here, so its removal is not passed
                // on.
                if (it == controllers_.end()) break;
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                log("input: gamepad removed");
                out.kind = InputEvent::Kind::PadRemoved;
                out.device = e.cdevice.which;
                emit(out);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
                out.device = e.cbutton.which;
                // SDL's button number goes out unchanged and becomes an index in InputState, so
                // PadButton has to count the buttons as SDL does.
                out.code = e.cbutton.button;
                emit(out);
                break;
            case SDL_CONTROLLERAXISMOTION:
                out.kind = InputEvent::Kind::PadAxis;
                out.device = e.caxis.which;
                out.code = e.caxis.axis;
                out.value = axisValue(e.caxis.value);
                emit(out);
                break;
            default: break;
        }
    }
}

}  // namespace platform
