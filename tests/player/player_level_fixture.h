#pragma once
// The real level with the hitman in it, no gunmen coming, driven frame by frame with scripted
// input on a 1920 x 1080 screen.
#include <functional>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"

namespace player_test {

struct Level {
    platform::Harness harness{[] {
        platform::HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        return options;
    }()};
    match::MasterScript* master = nullptr;
    player::Player1Controls* p = nullptr;
    platform::InputModule* input = nullptr;

    explicit Level(const std::function<void(platform::Settings&)>& configure = {}) {
        harness.settings().set("level", "spawnEnabled", false);
        if (configure) configure(harness.settings());
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        master = harness.find<match::MasterScript>();
        p = harness.find<player::Player1Controls>();
        input = harness.engine().service<platform::InputModule>();
        // Past the opening 0.1 s in which the hitman aims right by himself.
        harness.step(8);
    }

    float width() const { return float(input->screenWidth()); }
    void inject(const platform::ScriptedInput& in) { input->inject(in); }
    void step(int frames = 1) { harness.step(uint64_t(frames)); }
    double gameTime() { return harness.engine().time().time(); }
    double realTime() { return harness.engine().time().realTime(); }
};

}  // namespace player_test
