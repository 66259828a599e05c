#pragma once
// Keyboard and gamepad controls for players without a touch screen. Bound buttons press the
// HUD's buttons (so a disabled button stays dead), and the gestures arrive as the very swipes a
// finger would make on the right half of the screen, so the touch rules hold unchanged. The aim
// keys ("AimHorizontal", "AimVertical") push the aim as a stick held that way would. With the
// "input.mouseAim" setting (on as shipped) a mouse that moves over the scene aims from the
// hitman, and a left click there fires; over the HUD's buttons and stick the mouse leaves the aim
// be, so the joystick and the buttons keep working.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Button;
class Camera;
}  // namespace platform

namespace player {

class Player1Controls;

class GestureKeys : public platform::ComponentOf<GestureKeys> {
public:
    // The finger number the synthetic swipes use (no real device has it).
    static constexpr int64_t kGestureFinger = 0x6e57;
    // Where the swipes start, in screen fractions from the bottom-left: above the button
    // cluster, far enough right that a long swipe to the left still ends on the right half.
    static constexpr float kStartXRightward = 0.6f;
    static constexpr float kStartXLeftward = 0.9f;
    static constexpr float kStartY = 0.75f;
    // Swipe lengths in screen widths: a walk and a stop lie between the shortest swipe and the
    // long-swipe limit, a sprint well beyond it.
    static constexpr float kShortSwipe = 0.08f;
    static constexpr float kLongSwipe = 0.25f;

    platform::Ref<Player1Controls> player;
    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::Button> fireButton;
    platform::Ref<platform::Button> focusButton;
    platform::Ref<platform::Button> actionButton;
    platform::Ref<platform::Button> grabButton;
    platform::Ref<platform::Button> executeButton;
    bool mouseAim = false;

    void onCreate() override;
    void onUpdate() override;

    // One swipe from the start point by (dx, dy) screen widths, delivered in the next frames.
    void swipe(float dx, float dy);

private:
    void pressButtons();
    void deliverGestures();
    void aimWithKeys();
    void aimWithMouse();
    bool panelOpen() const;
    platform::Vec2 lastMouse_{-1.0f};
};

}  // namespace player
