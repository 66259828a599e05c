#pragma once
// The shared level with the panels and the director at hand.
#include <functional>

#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"
#include "tests/support/level_fixture.h"

struct LevelWithPanels : test_support::Level {
    screens::CurrencyMenuScript* tally = harness.find<screens::CurrencyMenuScript>();
    screens::ShopMenuScript* shop = harness.find<screens::ShopMenuScript>();
    screens::VerdictSystemScript* verdict = harness.find<screens::VerdictSystemScript>();

    // `beforeLoad` runs before the level is built (profile keys the level reads on creation);
    // the tests bring the waves to an end themselves.
    explicit LevelWithPanels(const std::function<void(platform::Harness&)>& beforeLoad = {},
                             platform::HarnessOptions (*options)(platform::HarnessOptions) = nullptr)
        : test_support::Level(
              {.godMode = true, .openingFrames = 2, .beforeLoad = beforeLoad},
              options != nullptr ? options(test_support::gameHarnessOptions()) : test_support::gameHarnessOptions()) {}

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
