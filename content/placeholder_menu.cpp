#include "content/placeholder_menu.h"

#include "content/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

using namespace platform;

namespace {

Text& caption(Scene& scene, Object& parent, const char* name, Vec2 position, Vec2 size, const char* text, float fontSize,
              const Vec4& colour) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place({0.5f, 0.5f}, position, size);
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.font = FontStyle::Bold;
    t.color = colour;
    t.horizontal = HorizontalAlign::Center;
    t.vertical = VerticalAlign::Middle;
    t.wrap = true;
    return t;
}

}  // namespace

void buildPlaceholderMenu(Scene& scene) {
    Object& camera = scene.createObject("Main Camera");
    camera.addComponent<Camera>();
    camera.setPosition({0.0f, 0.0f, -10.0f});

    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    Object& backdrop = scene.createObject("Backdrop", &canvas);
    backdrop.addComponent<RectTransform>().stretch();
    Image& dark = backdrop.addComponent<Image>();
    dark.color = Vec4(0.05f, 0.05f, 0.07f, 1.0f);
    dark.raycastTarget = false;

    caption(scene, canvas, "Title", {0.0f, 260.0f}, {1400.0f, 160.0f}, "OSTREL", 140.0f, Vec4(0.95f, 0.93f, 0.88f, 1.0f));
    caption(scene, canvas, "Placeholder", {0.0f, 80.0f}, {1400.0f, 160.0f},
            "PLACEHOLDER SCREEN: the main menu is not built yet.\nIt will replace this screen.", 40.0f,
            Vec4(0.96f, 0.74f, 0.28f, 1.0f));

    Object& start = scene.createObject("StartRunButton", &canvas);
    start.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, -160.0f}, {520.0f, 140.0f});
    start.addComponent<Image>().color = Vec4(0.78f, 0.16f, 0.12f, 1.0f);
    Button& button = start.addComponent<Button>();
    caption(scene, start, "Label", {0.0f, 0.0f}, {520.0f, 140.0f}, "START A RUN", 56.0f, Vec4(1.0f));
    Engine* engine = &scene.engine();
    button.onClick.add([engine] { engine->loadScene(kLevelScene); });
}

}  // namespace content
