#pragma once
// The level's heads-up display, built from assets/ui/hud.json (laid out for a phone held
// sideways, kept whole on every screen shape and widened by hud/AspectRatioFixer): the aim
// joystick on the left, fire, focus, action, grab and execute on the right,
// the health and focus bars, the ammunition display (3D cartridges and magazine icons, built by
// content/ammo_display), the action-point counter, the score, the wave banner, the no-ammunition sign
// and the blood overlay. Parts the layout lacks stay null (each is logged once).
#include <memory>

namespace platform {
class Button;
class Image;
class Object;
class OnScreenJoystick;
class RectTransform;
class Scene;
class Slider;
class Text;
struct UiMaterial;
}  // namespace platform

namespace hud {
class AspectRatioFixer;
class HudUnderPanels;
}  // namespace hud

namespace content {

struct LevelHud {
    platform::Object* canvas = nullptr;
    platform::OnScreenJoystick* joystick = nullptr;
    platform::Button* fireButton = nullptr;
    platform::Button* focusButton = nullptr;
    platform::Button* actionButton = nullptr;
    platform::Button* grabButton = nullptr;
    platform::Button* executeButton = nullptr;
    platform::Text* waveText = nullptr;
    platform::Text* scoreText = nullptr;
    platform::RectTransform* cartridges = nullptr;  // where the ammunition display's row is seen
    platform::Object* magazine1 = nullptr;
    platform::Object* magazine2 = nullptr;
    platform::Text* actionText = nullptr;
    platform::Slider* healthSlider = nullptr;
    platform::Slider* redHealthSlider = nullptr;
    platform::Slider* focusSlider = nullptr;
    platform::Image* focusButtonImage = nullptr;
    platform::Image* focusSliderImage = nullptr;
    platform::Image* noAmmoSign = nullptr;
    platform::Image* leftEnemyIndicator = nullptr;
    platform::Image* rightEnemyIndicator = nullptr;
    std::shared_ptr<platform::UiMaterial> bloodOverlay;
    hud::AspectRatioFixer* aspectRatioFixer = nullptr;
    hud::HudUnderPanels* underPanels = nullptr;  // dims the HUD while a panel is open
};

LevelHud buildLevelHud(platform::Scene& scene);

}  // namespace content
