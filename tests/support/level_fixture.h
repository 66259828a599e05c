#pragma once
// The real level in the headless harness, no gunmen coming unless a test or benchmark brings
// them, driven frame by frame: the one level the game's tests and benchmarks share. Each suite sets what its
// rules need (the hitman unhurt, how many opening frames to run) and adds its own helpers.
#include <cstdint>
#include <functional>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"

namespace test_support {

struct LevelOptions {
    bool godMode = false;       // the hitman takes no damage
    bool quietLog = true;       // the engine's log lines stay off stderr
    bool spawning = false;      // the director sends its waves (benchmarks that place gunmen switch it off later)
    int openingFrames = 0;      // frames run once the level is built, before the test takes over
    bool controlsCard = false;  // the first run's controls card (off: pictures show the level itself)
    // Runs before the level is built, after the fixture's own settings (profile keys and settings
    // the level reads on creation).
    std::function<void(platform::Harness&)> beforeLoad = {};
};

// The harness options of a game run: the game's settings schema.
inline platform::HarnessOptions gameHarnessOptions() {
    platform::HarnessOptions options;
    options.schema = content::gameSettingsSchema;
    return options;
}

struct Level {
    platform::Harness harness;
    match::MasterScript* master = nullptr;
    player::Player1Controls* player = nullptr;

    explicit Level(const LevelOptions& options, const platform::HarnessOptions& harnessOptions = gameHarnessOptions())
        : harness(harnessOptions) {
        if (options.quietLog) platform::setLogToStderr(false);
        if (options.godMode) harness.settings().set("development", "GodMode", true);
        harness.settings().set("help", "controlsCard", options.controlsCard);
        if (!options.spawning) harness.settings().set("level", "spawnEnabled", false);
        if (options.beforeLoad) options.beforeLoad(harness);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        master = harness.find<match::MasterScript>();
        player = harness.find<player::Player1Controls>();
        step(options.openingFrames);
    }

    void step(int frames = 1) { harness.step(uint64_t(frames)); }

    // Runs frames until `done` holds; false when it never did within `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness.step(1);
        }
        return done();
    }
};

}  // namespace test_support
