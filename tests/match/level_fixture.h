#pragma once
// The real level with no gunmen coming and the hitman unhurt, for the director's score and
// camera rules.
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"

namespace match_test {

struct Level {
    platform::Harness harness{[] {
        platform::HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        return options;
    }()};
    match::MasterScript* master = nullptr;
    player::Player1Controls* p = nullptr;

    Level() {
        platform::setLogToStderr(false);
        harness.settings().set("level", "spawnEnabled", false);
        harness.settings().set("development", "GodMode", true);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        master = harness.find<match::MasterScript>();
        p = harness.find<player::Player1Controls>();
        harness.step(10);  // past the hitman's opening tenth of a second
    }

    void step(int frames = 1) { harness.step(uint64_t(frames)); }
    platform::Object& camera() { return *master->Mcamera; }
};

}  // namespace match_test
