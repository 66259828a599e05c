#pragma once
// Whether a window manager looks after a window's screen. Fullscreen on X11 is a request to the
// window manager; with none running (a bare X server, a kiosk) nobody answers it, and the window
// has to cover the screen itself.
struct SDL_Window;

namespace platform {

// On X11: a window manager has announced itself on the root window. Elsewhere (Wayland, phones,
// SDL's offscreen driver) there always is one, or fullscreen needs none.
bool windowManagerPresent(SDL_Window* window);

}  // namespace platform
