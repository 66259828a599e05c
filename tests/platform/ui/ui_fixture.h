#pragma once
// A bare headless engine with input and the interface toolkit, a 1920x1080 screen, and helpers
// to build widgets and to touch them.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "tests/support/input_schema.h"

namespace ui_test {

using namespace platform;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        InputOptions options;
        options.settings = &inputSettings;
        input = &installInput(engine, options);
        ui = &installUi(engine);
        freshScene();
    }
    // An empty scene holding one screen canvas.
    void freshScene() {
        engine.replaceSceneNow(1, "Ui", {});
        canvas = &scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    void TearDown() override { setLogToStderr(true); }

    Scene& scene() { return engine.scene(); }

    // A rectangle anchored at one point of its parent.
    Object& box(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent != nullptr ? parent : canvas);
        o.addComponent<RectTransform>().place(anchor, position, size);
        return o;
    }
    Button& button(const std::string& name, Vec2 position, Vec2 size = {200, 100}, Object* parent = nullptr) {
        Object& o = box(name, {0.5f, 0.5f}, position, size, parent);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    void frame(const ScriptedInput& next = {}) {
        input->inject(next);
        engine.runFrame();
    }
    // The centre of an element in screen pixels (origin bottom-left).
    Vec2 at(const Object& o) {
        ui->layoutNow();
        Vec3 c = o.getComponent<RectTransform>()->centre();
        return Vec2{c.x, float(input->screenHeight()) - c.y};
    }
    void tap(Vec2 where, int64_t finger = 1) {
        frame(ScriptedInput{}.touchDown(finger, where));
        frame(ScriptedInput{}.touchUp(finger, where));
    }

    Settings inputSettings{inputtest::inputSchema()};  // outlives the engine and its input
    Engine engine{EngineOptions{}};
    InputModule* input = nullptr;
    UiModule* ui = nullptr;
    Object* canvas = nullptr;
};

}  // namespace ui_test
