#include "content/level_hud.h"

#include "content/ui_layouts.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {

using namespace platform;

LevelHud buildLevelHud(Scene& scene) {
    LevelHud hud;
    // The blood overlay fades through a material of its own, clear until the first hit.
    hud.bloodOverlay = std::make_shared<UiMaterial>();
    hud.bloodOverlay->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);

    const UiLayout* layout = gameLayout("hud");
    if (layout == nullptr) return hud;
    const UiNodes nodes = buildUiLayout(scene, *layout);
    hud.canvas = nodes.root();
    if (Image* blood = nodes.get<Image>("BloodOverlay")) blood->material = hud.bloodOverlay;
    hud.joystick = nodes.get<OnScreenJoystick>("JoystickL");
    hud.fireButton = nodes.get<Button>("FireButton");
    hud.actionButton = nodes.get<Button>("ActionButton");
    hud.focusButton = nodes.get<Button>("FocusButton");
    hud.grabButton = nodes.get<Button>("GrabButton");
    hud.executeButton = nodes.get<Button>("ExecuteButton");
    hud.focusButtonImage = nodes.get<Image>("FocusButton");
    hud.redHealthSlider = nodes.get<Slider>("Bars/RedHealthSlider");
    hud.healthSlider = nodes.get<Slider>("Bars/HealthSlider");
    hud.focusSlider = nodes.get<Slider>("Bars/FocusSlider");
    hud.focusSliderImage = nodes.get<Image>("Bars/FocusSlider/Fill");
    hud.scoreText = nodes.get<Text>("Score");
    hud.ammoText = nodes.get<Text>("AmmoText");
    hud.clipText = nodes.get<Text>("ClipText");
    hud.actionText = nodes.get<Text>("ActionText");
    hud.waveText = nodes.get<Text>("WaveText");
    hud.noAmmoSign = nodes.get<Image>("NoAmmoSign");
    hud.leftEnemyIndicator = nodes.get<Image>("LeftEnemyIndicator");
    hud.rightEnemyIndicator = nodes.get<Image>("RightEnemyIndicator");
    return hud;
}

}  // namespace content
