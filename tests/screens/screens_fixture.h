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
    // The verdict of a run of 61 kills scoring 23456, counting quickly (few frames).
    screens::VerdictSystemScript& startVerdict() {
        master->score = 23456.0f;
        master->TotalKillsMade = 61;
        master->TotalHeadshotsMade = 5;
        master->TotalBodyShotsMade = 30;
        master->TotalLimbShotsMade = 12;
        master->TotalExecutionsMade = 4;
        master->TotalLongShotsMade = 9;
        master->verdictPanelEnabled = true;
        master->startSequence(verdict->ProcessVerdict(false));
        verdict->speedCount = 8.0f;
        verdict->sliderSpeedCount = 8.0f;
        return *verdict;
    }

    bool continueShown(const platform::Ref<platform::Button>& button) const { return shown(button); }
};
