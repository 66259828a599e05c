#include "content/level_hud.h"

#include <sstream>
#include <string>

#include "content/ui_layouts.h"
#include "hud/AspectRatioFixer.h"
#include "hud/HudUnderPanels.h"
#include "hud/TurnSidewaysHint.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {

using namespace platform;

namespace {

// The HUD's left and right edge groups are the layout's strings "HudLeft" and "HudRight": node
// paths parted by commas.
std::vector<Ref<RectTransform>> edgeGroup(const UiLayout& layout, const UiNodes& nodes, const char* key) {
    std::vector<Ref<RectTransform>> group;
    std::stringstream paths(layout.string(key));
    std::string path;
    while (std::getline(paths, path, ',')) {
        const size_t first = path.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        path = path.substr(first, path.find_last_not_of(' ') - first + 1);
        if (Object* node = nodes.node(path)) {
            if (RectTransform* rect = node->getComponent<RectTransform>()) group.emplace_back(rect);
        }
    }
    return group;
}

}  // namespace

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
    if (Object* row = nodes.node("AmmoDisplay/Cartridges")) hud.cartridges = row->getComponent<RectTransform>();
    hud.magazine1 = nodes.node("AmmoDisplay/Magazine1");
    hud.magazine2 = nodes.node("AmmoDisplay/Magazine2");
    hud.actionText = nodes.get<Text>("ActionText");
    hud.waveText = nodes.get<Text>("WaveText");
    hud.noAmmoSign = nodes.get<Image>("NoAmmoSign");
    hud.leftEnemyIndicator = nodes.get<Image>("LeftEnemyIndicator");
    hud.rightEnemyIndicator = nodes.get<Image>("RightEnemyIndicator");

    // Wider and narrower screens than 16:9 move the edge groups outward, inside the safe area.
    if (hud.canvas != nullptr) {
        auto& fixer = hud.canvas->addComponent<hud::AspectRatioFixer>();
        fixer.HudLeft = edgeGroup(*layout, nodes, "HudLeft");
        fixer.HudRight = edgeGroup(*layout, nodes, "HudRight");
        if (Object* safe = nodes.node("SafeArea")) fixer.safeArea = safe->getComponent<RectTransform>();
        hud.aspectRatioFixer = &fixer;

        // Under an open panel the HUD steps back; the score (counted into by the tally) and the
        // blood overlay (a material of its own) keep their look.
        auto& under = hud.canvas->addComponent<hud::HudUnderPanels>();
        under.shade = std::make_shared<UiMaterial>();
        for (Image* image : hud.canvas->getComponentsInChildren<Image>(true)) {
            if (!image->material) image->material = under.shade;
        }
        for (Text* text : hud.canvas->getComponentsInChildren<Text>(true)) {
            if (text != hud.scoreText) text->material = under.shade;
        }
        hud.underPanels = &under;

        hud.canvas->addComponent<hud::TurnSidewaysHint>().hint = nodes.node("TurnHint");
    }
    return hud;
}

}  // namespace content
