#pragma once
// The names of keys, mouse buttons and gamepad controls, as bindings and the game write them:
// "space", "left ctrl", "1", "f11"; "left", "right", "middle"; "a", "start", "leftx",
// "righttrigger" (the gamepad names are SDL's game-controller names).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A key is its SDL key code (layout-dependent, as the labels on the keys read).
using Key = int32_t;

std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key key);
// Every key name that bindings may use, for messages.
const std::vector<std::string>& keyNames();

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;
std::optional<MouseButton> mouseButtonFromName(std::string_view name);

// Gamepad controls in SDL's numbering (SDL_GameControllerButton, SDL_GameControllerAxis).
inline constexpr int kPadButtonCount = 21;
inline constexpr int kPadAxisCount = 6;
enum class PadAxis { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, LeftTrigger = 4, RightTrigger = 5 };
enum class PadButton {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
std::optional<int> padButtonFromName(std::string_view name);
std::optional<int> padAxisFromName(std::string_view name);

}  // namespace platform
