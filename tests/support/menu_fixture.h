#pragma once
// Scene 0, the main menu, in the headless harness at 1/60 s frames: the tests of the splash and
// of the menu's buttons drive it frame by frame with scripted input.
#include <functional>
#include <string>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/runtime/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace test_support {

struct MenuFixture {
    static platform::HarnessOptions options() {
        platform::HarnessOptions o;
        o.schema = content::gameSettingsSchema;
        return o;
    }
    platform::Harness harness;
    frontend::MainMenuScript* menu = nullptr;
    frontend::MenuPages* pages = nullptr;

    // Builds the menu; its first frame has run (the splash has begun) when this returns.
    // `beforeLoad` sets the profile and settings the menu finds when it starts.
    explicit MenuFixture(const std::function<void(platform::Harness&)>& beforeLoad = {},
                         const platform::HarnessOptions& harnessOptions = options())
        : harness(harnessOptions) {
        platform::setLogToStderr(false);
        if (beforeLoad) beforeLoad(harness);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kMainMenuScene);
        menu = harness.find<frontend::MainMenuScript>();
        pages = harness.find<frontend::MenuPages>();
        harness.step(1);
    }
    platform::InputModule& input() { return *harness.engine().service<platform::InputModule>(); }
    platform::UiModule& ui() { return *harness.engine().service<platform::UiModule>(); }
    // Runs frames until `done` holds; false when it never did within `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness.step(1);
        }
        return done();
    }
    void finishSplash() {
        runUntil([&] { return !menu->splashScreenLock; });
    }
    // A key pressed for one frame and released in the next.
    void press(const std::string& key) {
        input().inject(platform::ScriptedInput{}.keyDown(key));
        harness.step(1);
        input().inject(platform::ScriptedInput{}.keyUp(key));
        harness.step(1);
    }
    platform::Object* node(const std::string& path) const {
        platform::Object* canvas = menu->object().scene().find("MenuCanvas");
        return canvas != nullptr ? canvas->find(path) : nullptr;
    }
    // The mouse moved over the centre of a node (screen pixels, y up), laid out this frame.
    platform::Vec2 centreOf(const std::string& path) {
        ui().layoutNow();
        const platform::Vec3 c = node(path)->getComponent<platform::RectTransform>()->centre();
        return {c.x, input().screenSize().y - c.y};
    }
};

}  // namespace test_support
