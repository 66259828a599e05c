#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/window_manager.h"
#include "platform/settings/settings.h"

namespace platform {
namespace {

constexpr const char* kSection = "window";

bool hasWindowSection(const Settings* settings) { return settings != nullptr && settings->schema().section(kSection) != nullptr; }

}  // namespace

void declareWindowSettings(SettingsSchema& schema) {
    schema.addInt(kSection, "width", 1280, 320, 16384);
    schema.addInt(kSection, "height", 720, 200, 16384);
    schema.addBool(kSection, "fullscreen", false);
    schema.addBool(kSection, "vsync", false);
    // Where the window was last left, in desktop coordinates; until then it opens centred.
    schema.addBool(kSection, "placed", false);
    schema.addInt(kSection, "x", 0, -65536, 65536);
    schema.addInt(kSection, "y", 0, -65536, 65536);
}

WindowPlacement fitWindowToScreens(const WindowPlacement& wanted, const std::vector<ScreenArea>& screens) {
    WindowPlacement result = wanted;
    if (screens.empty()) return result;
    // The screen the window was on (the one holding its centre), else the first.
    const ScreenArea* home = &screens.front();
    bool onAScreen = false;
    if (wanted.placed) {
        const int cx = wanted.x + wanted.width / 2, cy = wanted.y + wanted.height / 2;
        for (const ScreenArea& screen : screens) {
            if (cx >= screen.x && cx < screen.x + screen.width && cy >= screen.y && cy < screen.y + screen.height) {
                home = &screen;
                onAScreen = true;
                break;
            }
        }
    }
    // Never larger than the screen's usable area (a 1280 x 720 default on a 1024 x 600 netbook),
    // keeping the shape the player chose.
    if (result.width > home->width || result.height > home->height) {
        const double scale = std::min(double(home->width) / result.width, double(home->height) / result.height);
        result.width = std::max(1, int(result.width * scale));
        result.height = std::max(1, int(result.height * scale));
    }
    if (!onAScreen) {
        // A screen that has gone (the laptop left its monitor behind): centre on the first.
        result.placed = wanted.placed;
        result.x = home->x + (home->width - result.width) / 2;
        result.y = home->y + (home->height - result.height) / 2;
        return result;
    }
    result.x = std::clamp(result.x, home->x, home->x + home->width - result.width);
    result.y = std::clamp(result.y, home->y, home->y + home->height - result.height);
    return result;
}

std::unique_ptr<Window> Window::open(const WindowOptions& givenOptions, std::string* error) {
    WindowOptions options = givenOptions;
    bool placed = false;
    int x = 0, y = 0;
    if (hasWindowSection(options.settings) && !options.offscreen) {
        options.width = options.settings->getInt(kSection, "width");
        options.height = options.settings->getInt(kSection, "height");
        options.fullscreen = options.settings->getBool(kSection, "fullscreen");
        options.vsync = options.settings->getBool(kSection, "vsync");
        placed = options.settings->getBool(kSection, "placed");
        x = options.settings->getInt(kSection, "x");
        y = options.settings->getInt(kSection, "y");
    }
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error != nullptr) *error = what + ": " + SDL_GetError();
        return nullptr;
    };

    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    if (options.offscreen) {
        // Hold the GL library for the whole process: SDL would otherwise unload the driver with
        // the last window, and the next engine (the next test) would load it all again.
        static bool held = false;
        if (!held && SDL_GL_LoadLibrary(nullptr) == 0) {
            held = true;
            // ...and let go of it at exit, before the leak checker looks: the driver's display
            // is closed and its thirty-odd rasteriser and worker threads are joined, instead of
            // lying idle while the checker stops and searches every thread.
            std::atexit([] {
                SDL_GL_UnloadLibrary();
                SDL_Quit();
            });
        }
    }

    std::unique_ptr<Window> window(new Window());
    window->offscreen_ = options.offscreen;
    window->settings_ = options.offscreen ? nullptr : options.settings;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene draws into its own buffers; the window only receives the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // A window asked for fullscreen opens windowed and then covers the screen, the way F11 does:
    // so it does without a window manager too.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    int windowX = SDL_WINDOWPOS_CENTERED, windowY = SDL_WINDOWPOS_CENTERED;
    // What the player's settings asked for stays what is kept, until the player resizes: a
    // window fitted to a small screen today opens larger again on a larger one.
    const int askedWidth = options.width, askedHeight = options.height;
    if (!options.offscreen) {
        std::vector<ScreenArea> screens;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect area{};
            if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0)
                screens.push_back({area.x, area.y, area.w, area.h});
        }
        const WindowPlacement fitted = fitWindowToScreens({placed, x, y, options.width, options.height}, screens);
        options.width = fitted.width;
        options.height = fitted.height;
        if (placed && !screens.empty()) {
            windowX = fitted.x;
            windowY = fitted.y;
        }
    }
    window->window_ = SDL_CreateWindow(options.title.c_str(), windowX, windowY, options.width, options.height, flags);
    if (window->window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open the window");
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        auto result = fail("cannot create an OpenGL ES 3.0 context");
        return result;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    window->windowedWidth_ = askedWidth;
    window->windowedHeight_ = askedHeight;
    window->placed_ = placed;
    if (!options.offscreen) {
        SDL_GetWindowPosition(window->window_, &window->windowedX_, &window->windowedY_);
        window->moved_ = placed;  // a placed window keeps its (possibly refitted) place
    }
    window->setVsync(options.vsync);
    window->refreshSize();
    if (options.fullscreen && !options.offscreen) window->applyFullscreen(true);
    return window;
}

Window::~Window() {
    if (!offscreen_ && window_ != nullptr) saveSize();
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // The video system, and with it the GL driver and the display's libraries, stays loaded
    // until the process exits: the next engine in the same process starts faster. (Test and
    // sanitizer builds keep the driver's libraries mapped even past that, so a leak checker can
    // still name the driver's own allocations: unloaded, they show as an unknown module.)
}

bool Window::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
            setFullscreen(!fullscreen_);
            return true;
        }
        return false;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            refreshSize();
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (!fullscreen_) {
                windowedX_ = event.window.data1;
                windowedY_ = event.window.data2;
                moved_ = true;
            }
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            refreshSize();
            if (!fullscreen_) {
                windowedWidth_ = width_;
                windowedHeight_ = height_;
            }
            break;
        default: break;
    }
    return false;
}

bool Window::applyFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return true;
    if (fullscreen && !windowManagerPresent(window_)) {
        // Nobody would answer SDL's request: the window covers its screen itself, borderless.
        SDL_Rect screen{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) {
            log("window: cannot switch fullscreen: ", SDL_GetError());
            return false;
        }
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);  // where it goes back to
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_RaiseWindow(window_);
        coveredByHand_ = true;
    } else if (!fullscreen && coveredByHand_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        coveredByHand_ = false;
    } else if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot switch fullscreen: ", SDL_GetError());
        return false;
    }
    fullscreen_ = fullscreen;
    refreshSize();
    return true;
}

void Window::setFullscreen(bool fullscreen) {
    if (offscreen_) return;
    if (!applyFullscreen(fullscreen)) return;
    if (hasWindowSection(settings_)) {
        settings_->set(kSection, "fullscreen", fullscreen_);
        settings_->saveOverride(kSection, "fullscreen");
    }
}

void Window::setVsync(bool on) {
    vsync_ = on;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) log("window: vertical sync unavailable: ", SDL_GetError());
}

void Window::swapBuffers() {
    if (!offscreen_) SDL_GL_SwapWindow(window_);
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    refreshSize();
    // The offscreen driver keeps its surface size; what the renderer draws follows the request.
    if (offscreen_) {
        width_ = drawableWidth_ = width;
        height_ = drawableHeight_ = height;
    }
}

void Window::refreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = width_;
        drawableHeight_ = height_;
    }
}

void Window::saveSize() {
    if (!hasWindowSection(settings_) || windowedWidth_ <= 0 || windowedHeight_ <= 0) return;
    // Only what changed is written, so a player's file gains no keys from a run that moved nothing.
    auto keep = [this](const char* key, SettingValue value, bool changed) {
        if (changed && !settings_->set(kSection, key, value)) settings_->saveOverride(kSection, key);
    };
    keep("width", windowedWidth_, windowedWidth_ != settings_->getInt(kSection, "width"));
    keep("height", windowedHeight_, windowedHeight_ != settings_->getInt(kSection, "height"));
    if (!fullscreen_) {
        // Where it is now: some window systems report no move event for every move.
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (x != windowedX_ || y != windowedY_) moved_ = true;
        windowedX_ = x;
        windowedY_ = y;
    }
    if (!moved_) return;
    keep("x", windowedX_, windowedX_ != settings_->getInt(kSection, "x"));
    keep("y", windowedY_, windowedY_ != settings_->getInt(kSection, "y"));
    keep("placed", true, !settings_->getBool(kSection, "placed"));
}

bool handleWindowEvent(Window* window, const SDL_Event& event) { return window != nullptr && window->handleEvent(event); }

}  // namespace platform
