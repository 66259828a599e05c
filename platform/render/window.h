#pragma once
// The game window and its OpenGL ES 3.0 context.
//
// Who owns what: the input module owns the event pump (SDL_PollEvent). It hands every
// SDL_WINDOWEVENT and every SDL_KEYDOWN to Window::handleEvent() before using the event itself;
// when handleEvent() returns true the event was a window key (F11, Alt+Enter) and input should
// ignore it. SDL_QUIT stays with input (it asks the engine to quit).
//
// The window is found as engine.service<Window>() once the renderer is installed; headless
// runs without pictures have no Window at all (the service is null).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class Settings;
class SettingsSchema;

// Declares the "window" settings section: width, height, fullscreen, vsync, and the place the
// window was left at (placed, x, y).
void declareWindowSettings(SettingsSchema& schema);

// A screen's usable area (without panels and docks), in desktop coordinates.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};
struct WindowPlacement {
    bool placed = false;  // false: centred on the first screen
    int x = 0, y = 0, width = 0, height = 0;
};
// The remembered place and size made to fit the screens there are now: no larger than the
// screen it is on (shrunk keeping its shape), wholly on it, centred on the first screen when
// the screen it was on is gone.
WindowPlacement fitWindowToScreens(const WindowPlacement& wanted, const std::vector<ScreenArea>& screens);

struct WindowOptions {
    std::string title = "Ostrel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = false;
    // Draw into an invisible surface through SDL's offscreen driver (EGL on Mesa): pictures
    // for tests and screenshots without a display.
    bool offscreen = false;
    // Where the window keys live; when given, width/height/fullscreen/vsync are read from its
    // "window" section and fullscreen and size changes are written back to the player's file.
    Settings* settings = nullptr;
};

class Window {
public:
    // Opens the window and makes its context current. Returns nothing on failure; the reason
    // is in *error (for example "cannot create an OpenGL ES 3.0 context: ...").
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Resize, minimise/restore, focus and the fullscreen keys. True when the event was a
    // window key the window consumed.
    bool handleEvent(const SDL_Event& event);

    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // While minimised (or hidden) the renderer skips drawing.
    bool minimised() const { return minimised_; }
    bool offscreen() const { return offscreen_; }

    // Size in window points (what touches and the mouse report) and in drawable pixels (what
    // the renderer draws; larger on high-DPI screens).
    int width() const { return width_; }
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    void swapBuffers();

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    // Tests change the size of an offscreen window directly.
    void resize(int width, int height);

private:
    Window() = default;
    void refreshSize();
    void saveSize();
    // Fullscreen on or off without touching the settings; false when it could not switch.
    bool applyFullscreen(bool fullscreen);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Settings* settings_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool vsync_ = false;
    int width_ = 0;
    int height_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    int windowedX_ = 0;
    int windowedY_ = 0;
    bool moved_ = false;  // the position is worth keeping (moved, or placed before)
    bool placed_ = false;
    bool coveredByHand_ = false;  // fullscreen without a window manager: borderless over the screen
};

// Forwards one event to the window when there is one (input calls this; a null window is
// fine). True when the event was consumed as a window key.
bool handleWindowEvent(Window* window, const SDL_Event& event);

}  // namespace platform
