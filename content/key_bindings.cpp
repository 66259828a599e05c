#include "content/key_bindings.h"

namespace content {

const platform::BindingTable& defaultKeyBindings() {
    // Keyboard and pad side by side. Vertical axes read up as positive (SDL's sticks read down).
    static const platform::BindingTable bindings = {
        {"LASVP1", {"-pad:lefty", "key:w", "-key:s"}},
        {"RSCP1", {"pad:rightstick", "key:left shift"}},
        // Return chooses in menus; Space fires, so a shot held as a panel opens buys nothing.
        {"AP1", {"pad:a", "key:return"}},
        {"BP1", {"pad:b", "key:backspace"}},
        {"Cancel", {"pad:b", "key:escape"}},
        {"Ctrl", {"pad:leftshoulder", "key:left ctrl", "key:right ctrl"}},
        {"Submit", {"pad:start", "key:p"}},
        {"Escape", {"key:escape", "pad:back"}},
        {"Reset", {"key:f9"}},
        // Saves the frame into the player's pictures folder (app/screenshot_key).
        {"Screenshot", {"key:f12"}},
        {"RT", {"pad:righttrigger", "mouse:right"}},
        {"RBP1", {"pad:rightshoulder", "key:r"}},
        {"RASVP1", {"-pad:righty", "key:page up", "-key:page down"}},
        // Desktop and pad controls in play: the HUD's buttons, and the swipe gestures.
        {"Fire", {"key:space", "pad:righttrigger"}},
        {"Focus", {"key:f", "pad:y"}},
        {"ActionMode", {"key:g", "pad:lefttrigger"}},
        {"Grab", {"key:h", "pad:x"}},
        {"Execute", {"key:o", "pad:rightshoulder"}},
        {"GestureWalkRight", {"key:d", "pad:dpright"}},
        {"GestureWalkLeft", {"key:a", "pad:dpleft"}},
        {"GestureSprintRight", {"key:e"}},
        {"GestureSprintLeft", {"key:q"}},
        {"GestureSprint", {"pad:leftstick"}},
        {"GestureStop", {"key:x", "pad:dpdown"}},
        {"GestureFocus", {"key:z", "pad:dpup"}},
        // The keyboard's aim stick under the right hand: up, down, left and right.
        {"AimHorizontal", {"key:l", "-key:j"}},
        {"AimVertical", {"key:i", "-key:k"}},
        // Shows or hides the frame rate in a corner of the screen.
        {"FrameRate", {"key:f3"}},
        // Menu navigation between selectable widgets.
        {"Horizontal", {"pad:leftx", "pad:dpright", "-pad:dpleft", "key:right", "-key:left", "key:d", "-key:a"}},
        {"Vertical", {"-pad:lefty", "pad:dpup", "-pad:dpdown", "key:up", "-key:down", "key:w", "-key:s"}},
    };
    return bindings;
}

}  // namespace content
