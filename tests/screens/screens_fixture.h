#pragma once
// The shared level with the panels and the director at hand.
#include <functional>

#include "match/MasterScript.h"
#include "platform/runtime/harness.h"
#include "platform/ui/button.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"
#include "tests/support/level_fixture.h"

// Clears the current wave as the hitman's last kill would, with these wave counters.
inline void clearWave(match::MasterScript& master, int kills, int headshots, int bodyShots, int limbShots, int executions) {
    master.killsMade = kills;
    master.headshotsMade = headshots;
    master.bodyShotsMade = bodyShots;
    master.limbShotsMade = limbShots;
    master.executionsMade = executions;
    master.ENEMIES_KILLED_IN_WAVE = master.ENEMIES_IN_WAVE;
    master.WaveSystem();
}

// A run's totals, as its verdict counts them.
struct RunTotals {
    float score = 23456.0f;
    int kills = 61, headshots = 5, bodyShots = 30, limbShots = 12, executions = 4, longShots = 9;
};

// Starts the verdict of a lost run with these totals, counting quickly (few frames).
inline screens::VerdictSystemScript& startVerdict(match::MasterScript& master, screens::VerdictSystemScript& verdict,
                                                  const RunTotals& run = {}) {
    master.score = run.score;
    master.TotalKillsMade = run.kills;
    master.TotalHeadshotsMade = run.headshots;
    master.TotalBodyShotsMade = run.bodyShots;
    master.TotalLimbShotsMade = run.limbShots;
    master.TotalExecutionsMade = run.executions;
    master.TotalLongShotsMade = run.longShots;
    master.verdictPanelEnabled = true;
    master.startSequence(verdict.ProcessVerdict(false));
    verdict.speedCount = 8.0f;
    verdict.sliderSpeedCount = 8.0f;
    return verdict;
}

// The level's tally, shop and verdict panels.
struct LevelPanels {
    screens::CurrencyMenuScript* tally;
    screens::ShopMenuScript* shop;
    screens::VerdictSystemScript* verdict;

    explicit LevelPanels(platform::Harness& harness)
        : tally(harness.find<screens::CurrencyMenuScript>()),
          shop(harness.find<screens::ShopMenuScript>()),
          verdict(harness.find<screens::VerdictSystemScript>()) {}
    bool found() const { return tally != nullptr && shop != nullptr && verdict != nullptr; }
    // The tally has counted (its continue button is up); the shop shows its three cards and its button.
    bool tallyCounted() const { return shown(tally->continueButton); }
    bool shopOpen() const { return shop->itemsInShop[2] && shown(shop->continueButton); }
    static bool shown(const platform::Ref<platform::Button>& button) { return button && button->object().activeInHierarchy(); }
};

struct LevelWithPanels : test_support::Level, LevelPanels {
    // `beforeLoad` runs before the level is built (profile keys the level reads on creation);
    // the tests bring the waves to an end themselves.
    explicit LevelWithPanels(const std::function<void(platform::Harness&)>& beforeLoad = {},
                             platform::HarnessOptions (*options)(platform::HarnessOptions) = nullptr)
        : test_support::Level(
              {.godMode = true, .openingFrames = 2, .beforeLoad = beforeLoad},
              options != nullptr ? options(test_support::gameHarnessOptions()) : test_support::gameHarnessOptions()),
          LevelPanels(harness) {}

    void clearWave(int kills, int headshots, int bodyShots, int limbShots, int executions) {
        ::clearWave(*master, kills, headshots, bodyShots, limbShots, executions);
    }
    screens::VerdictSystemScript& startVerdict(const RunTotals& run = {}) { return ::startVerdict(*master, *verdict, run); }

    bool continueShown(const platform::Ref<platform::Button>& button) const { return shown(button); }
};
