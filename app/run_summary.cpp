/*
 * Copies a level's counters out of the scene after a frame, tests stop events, and reports the
 * result as JSON. The wave and verdict tests and the level figures rest on the last observe()
 * call, so that call must come first in a frame. The scene, the menu state and the simulation
 * times are read from the engine at the moment of asking.
 */
#include "app/run_summary.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/game_scenes.h"
#include "frontend/MainMenuScript.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "player/Player1Controls.h"
#include "screens/VerdictSystemScript.h"

namespace app {

// Takes its own copy of the values, so sorting leaves the caller's order alone.
float percentile(std::vector<float> values, float p) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    // Four values at p = 50 give rank 2, the second smallest; at p = 99, 3.96 rounds up to rank 4.
    // The clamp lifts the rank 0 of p = 0 to 1, as the index below subtracts one.
    size_t rank = size_t(std::ceil(p / 100.0f * float(values.size())));
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

void RunObserver::observe(platform::Engine& engine) {
    // Looked up once per level: a search of the scene every frame would cost more than the rest.
    if (!master_) master_ = engine.scene().findObjectOfType<match::MasterScript>(true);
    const match::MasterScript* master = master_.get();
    // Returning here leaves the figures of the last level in place; a later level overwrites them.
    if (master == nullptr) return;
    LevelFigures& f = level_;
    f.wave = master->WAVE_COUNT;
    f.wavesStarted = master->wavesStarted();
    f.enemiesPlaced = master->enemiesPlaced();
    f.score = double(master->score);
    f.kills = master->TotalKillsMade;
    f.headshots = master->TotalHeadshotsMade;
    f.bodyshots = master->TotalBodyShotsMade;
    f.limbshots = master->TotalLimbShotsMade;
    f.executions = master->TotalExecutionsMade;
    f.longshots = master->TotalLongShotsMade;
    f.playerHits = master->PLAYER_GOT_HIT_AMOUNT;
    f.coins = master->coins;
    if (const player::Player1Controls* player = master->P1Script.get()) f.health = double(player->Health);
    // Once a verdict has ended, the flag stays set for the rest of this observer's life, even
    // after the level is gone.
    if (const screens::VerdictSystemScript* verdict = master->VerdictSystem.get(); verdict != nullptr && verdict->ended()) {
        verdict_ = verdict->outcome();
        verdictEnded_ = true;
    }
}

bool RunObserver::menuIdle(platform::Engine& engine) const {
    // Tested first, so other scenes are never searched for a menu.
    if (engine.activeSceneIndex() != content::kMainMenuScene) return false;
    if (!menu_) {
        if (auto* found = engine.scene().findObjectOfType<frontend::MainMenuScript>())
            menu_ = platform::Ref<frontend::MainMenuScript>(found);
    }
    const frontend::MainMenuScript* menu = menu_.get();
    return menu != nullptr && menu->idle();
}

bool RunObserver::reached(const StopEvent& until, platform::Engine& engine) const {
    switch (until.kind) {
        case StopEvent::Kind::Wave: return level_.wavesStarted >= until.wave;
        case StopEvent::Kind::Verdict: return verdictEnded_;
        case StopEvent::Kind::Menu: return menuIdle(engine);
        case StopEvent::Kind::None: return false;
    }
    return false;
}

std::string RunObserver::summaryJson(platform::Engine& engine, uint64_t frames) const {
    const std::vector<float>& sim = engine.simulationMilliseconds();
    const LevelFigures& f = level_;
    // The ordered kind keeps the keys in the order they are added here.
    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["scene"] = engine.activeSceneIndex();
    summary["scene_name"] = engine.activeSceneName();
    summary["wave"] = f.wave;
    summary["enemies_placed"] = f.enemiesPlaced;
    summary["score"] = f.score;
    summary["kills"] = f.kills;
    summary["headshots"] = f.headshots;
    summary["bodyshots"] = f.bodyshots;
    summary["limbshots"] = f.limbshots;
    summary["executions"] = f.executions;
    summary["longshots"] = f.longshots;
    summary["player_hits"] = f.playerHits;
    summary["health"] = f.health;
    summary["coins"] = f.coins;
    summary["verdict"] = verdict_;
    // Rounds to three decimals as a double: 1.23456 becomes 1234.56, then 1235, then 1.235.
    auto milliseconds = [](float value) { return std::round(double(value) * 1000.0) / 1000.0; };
    summary["sim_ms_p50"] = milliseconds(percentile(sim, 50.0f));
    summary["sim_ms_p99"] = milliseconds(percentile(sim, 99.0f));
    return summary.dump();
}

}  // namespace app
