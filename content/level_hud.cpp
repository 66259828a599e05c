#include "content/level_hud.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {

using namespace platform;

namespace {

const Vec4 kInk{0.95f, 0.93f, 0.88f, 1.0f};
const Vec4 kPanel{0.05f, 0.05f, 0.07f, 0.55f};

Object& element(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

Text& label(Scene& scene, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* text,
            float fontSize, HorizontalAlign align = HorizontalAlign::Center) {
    Object& o = element(scene, parent, name, anchor, position, size);
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.font = FontStyle::Bold;
    t.color = kInk;
    t.horizontal = align;
    t.vertical = VerticalAlign::Middle;
    return t;
}

// A soft-edged disc, white on clear: buttons and the joystick are round.
std::shared_ptr<const ImageData> discImage() {
    static const std::shared_ptr<const ImageData> disc = [] {
        auto image = std::make_shared<ImageData>();
        const int n = 128;
        image->width = n;
        image->height = n;
        image->rgba.assign(size_t(n * n * 4), 255);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float dy = (float(y) + 0.5f) / float(n) * 2.0f - 1.0f;
                const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * float(n) * 0.5f;
                image->rgba[size_t((y * n + x) * 4 + 3)] = uint8_t(255.0f * clamp01(edge));
            }
        }
        return image;
    }();
    return disc;
}

Button& roundButton(Scene& scene, Object& parent, const char* name, Vec2 position, float size, const char* caption,
                    const Vec4& colour) {
    Object& o = element(scene, parent, name, {1.0f, 0.0f}, position, {size, size});
    Image& face = o.addComponent<Image>();
    face.picture = discImage();
    face.color = colour;
    Button& button = o.addComponent<Button>();
    button.navigable = false;  // on-screen controls are touched, not navigated
    Text& text = label(scene, o, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size * 0.4f}, caption, size * 0.2f);
    text.raycastTarget = false;
    return button;
}

Slider& bar(Scene& scene, Object& parent, const char* name, Vec2 position, Vec2 size, const Vec4& colour) {
    Object& o = element(scene, parent, name, {0.0f, 1.0f}, position, size);
    o.getComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    Slider& slider = o.addComponent<Slider>();
    slider.interactable = false;  // a display, not a control
    Object& fill = scene.createObject("Fill", &o);
    fill.addComponent<RectTransform>().stretch();
    fill.addComponent<Image>().color = colour;
    fill.getComponent<Image>()->raycastTarget = false;
    slider.fillRect = fill.getComponent<RectTransform>();
    return slider;
}

// An empty magazine crossed out, white on clear, tinted by the sign's colour.
std::shared_ptr<const ImageData> emptyMagazineIcon() {
    auto image = std::make_shared<ImageData>();
    const int n = 64;
    image->width = n;
    image->height = n;
    image->rgba.assign(size_t(n * n * 4), 0);
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= n || y >= n) return;
        uint8_t* p = &image->rgba[size_t((y * n + x) * 4)];
        p[0] = p[1] = p[2] = p[3] = 255;
    };
    for (int y = 8; y < 56; ++y) {
        for (int x = 22; x < 42; ++x) {
            const bool edge = x < 26 || x >= 38 || y < 12 || y >= 52;
            if (edge) plot(x, y);
        }
    }
    for (int i = 4; i < 60; ++i) {
        for (int w = -2; w <= 2; ++w) plot(i + w, 63 - i);
    }
    return image;
}

}  // namespace

LevelHud buildLevelHud(Scene& scene) {
    LevelHud hud;
    Object& canvas = scene.createObject("HUD");
    canvas.addComponent<Canvas>().sortOrder = 0;
    canvas.addComponent<RectTransform>();
    hud.canvas = &canvas;

    // The blood overlay lies under everything and never takes touches.
    Object& blood = scene.createObject("BloodOverlay", &canvas);
    blood.addComponent<RectTransform>().stretch();
    Image& bloodImage = blood.addComponent<Image>();
    bloodImage.color = Vec4(0.75f, 0.02f, 0.02f, 1.0f);
    bloodImage.raycastTarget = false;
    hud.bloodOverlay = std::make_shared<UiMaterial>();
    hud.bloodOverlay->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    bloodImage.material = hud.bloodOverlay;

    // The aim joystick under the left thumb.
    Object& stick = element(scene, canvas, "JoystickL", {0.0f, 0.0f}, {300.0f, 300.0f}, {380.0f, 380.0f});
    Image& well = stick.addComponent<Image>();
    well.picture = discImage();
    well.color = Vec4(1.0f, 1.0f, 1.0f, 0.12f);
    Object& knob = element(scene, stick, "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    knob.addComponent<Image>().color = Vec4(1.0f, 1.0f, 1.0f, 0.45f);
    knob.getComponent<Image>()->picture = discImage();
    knob.getComponent<Image>()->raycastTarget = false;
    hud.joystick = &stick.addComponent<OnScreenJoystick>();
    hud.joystick->knob = knob.getComponent<RectTransform>();
    hud.joystick->range = 140.0f;

    // The right thumb's cluster.
    hud.fireButton = &roundButton(scene, canvas, "FireButton", {-230.0f, 230.0f}, 260.0f, "FIRE", {0.78f, 0.16f, 0.12f, 0.85f});
    hud.actionButton = &roundButton(scene, canvas, "ActionButton", {-500.0f, 170.0f}, 170.0f, "ACTION", {0.95f, 0.62f, 0.1f, 0.85f});
    hud.focusButton = &roundButton(scene, canvas, "FocusButton", {-230.0f, 500.0f}, 170.0f, "FOCUS", {0.2f, 0.55f, 0.95f, 0.85f});
    hud.grabButton = &roundButton(scene, canvas, "GrabButton", {-470.0f, 400.0f}, 150.0f, "GRAB", {0.3f, 0.3f, 0.34f, 0.85f});
    hud.executeButton = &roundButton(scene, canvas, "ExecuteButton", {-440.0f, 610.0f}, 150.0f, "EXECUTE", {0.3f, 0.3f, 0.34f, 0.85f});
    hud.focusButtonImage = hud.focusButton->object().getComponent<Image>();

    // Health and focus in the top-left corner.
    Object& bars = element(scene, canvas, "Bars", {0.0f, 1.0f}, {290.0f, -110.0f}, {520.0f, 150.0f});
    bars.addComponent<Image>().color = kPanel;
    bars.getComponent<Image>()->raycastTarget = false;
    hud.redHealthSlider = &bar(scene, bars, "RedHealthSlider", {20.0f, -20.0f}, {480.0f, 40.0f}, {0.55f, 0.05f, 0.05f, 1.0f});
    hud.healthSlider = &bar(scene, bars, "HealthSlider", {20.0f, -20.0f}, {480.0f, 40.0f}, {0.85f, 0.85f, 0.82f, 1.0f});
    hud.focusSlider = &bar(scene, bars, "FocusSlider", {20.0f, -85.0f}, {480.0f, 30.0f}, {0.25f, 0.6f, 1.0f, 1.0f});
    hud.focusSliderImage = hud.focusSlider->fillRect->object().getComponent<Image>();
    for (Slider* s : {hud.redHealthSlider, hud.healthSlider}) {
        s->maxValue = 10.0f;
        s->setValueWithoutNotify(10.0f);
    }
    hud.focusSlider->setValueWithoutNotify(1.0f);

    // Counters, score and the banner.
    hud.scoreText = &label(scene, canvas, "Score", {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 90.0f}, "0", 72.0f);
    hud.ammoText = &label(scene, canvas, "AmmoText", {1.0f, 0.0f}, {-640.0f, 60.0f}, {140.0f, 70.0f}, "7", 56.0f);
    hud.clipText = &label(scene, canvas, "ClipText", {1.0f, 0.0f}, {-760.0f, 60.0f}, {140.0f, 70.0f}, "2", 40.0f);
    hud.actionText = &label(scene, canvas, "ActionText", {1.0f, 0.0f}, {-500.0f, 290.0f}, {120.0f, 60.0f}, "3", 40.0f);
    hud.waveText = &label(scene, canvas, "WaveText", {0.5f, 0.5f}, {0.0f, 180.0f}, {1200.0f, 200.0f}, "WAVE I", 150.0f);
    hud.waveText->color.a = 0.0f;  // the wave-start sequence fades it in
    hud.waveText->object().setActive(false);

    Object& noAmmo = element(scene, canvas, "NoAmmoSign", {0.5f, 0.5f}, {0.0f, -160.0f}, {220.0f, 220.0f});
    hud.noAmmoSign = &noAmmo.addComponent<Image>();
    hud.noAmmoSign->picture = emptyMagazineIcon();
    hud.noAmmoSign->color = Vec4(0.95f, 0.2f, 0.15f, 0.0f);
    hud.noAmmoSign->raycastTarget = false;
    return hud;
}

}  // namespace content
