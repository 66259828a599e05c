#pragma once
// The real level in the headless harness, with the panels and the director at hand, and a way
// to run frames until something has happened.
#include <functional>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"

struct LevelWithPanels {
    static platform::HarnessOptions defaultOptions() {
        platform::HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        return options;
    }
    platform::Harness harness;
    match::MasterScript* master = nullptr;
    player::Player1Controls* player = nullptr;
    screens::CurrencyMenuScript* tally = nullptr;
    screens::ShopMenuScript* shop = nullptr;
    screens::VerdictSystemScript* verdict = nullptr;

    // `beforeLoad` runs before the level is built (profile keys the level reads on creation).
    explicit LevelWithPanels(const std::function<void(platform::Harness&)>& beforeLoad = {},
                             platform::HarnessOptions (*options)(platform::HarnessOptions) = nullptr)
        : harness(options != nullptr ? options(defaultOptions()) : defaultOptions()) {
        platform::setLogToStderr(false);
        harness.settings().set("development", "GodMode", true);
        harness.settings().set("level", "spawnEnabled", false);  // the tests bring the waves to an end
        if (beforeLoad) beforeLoad(harness);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        master = harness.find<match::MasterScript>();
        player = harness.find<player::Player1Controls>();
        tally = harness.find<screens::CurrencyMenuScript>();
        shop = harness.find<screens::ShopMenuScript>();
        verdict = harness.find<screens::VerdictSystemScript>();
        harness.step(2);
    }

    // Runs frames until `done` holds; false when it never did within `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness.step(1);
        }
        return done();
    }

    // Clears the current wave as the hitman's last kill would, with these wave counters.
    void clearWave(int kills, int headshots, int bodyShots, int limbShots, int executions) {
        master->killsMade = kills;
        master->headshotsMade = headshots;
        master->bodyShotsMade = bodyShots;
        master->limbShotsMade = limbShots;
        master->executionsMade = executions;
        master->ENEMIES_KILLED_IN_WAVE = master->ENEMIES_IN_WAVE;
        master->WaveSystem();
    }

    bool continueShown(const platform::Ref<platform::Button>& button) const {
        return button && button->object().activeInHierarchy();
    }
};
