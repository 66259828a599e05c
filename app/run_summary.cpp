#include "app/run_summary.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "player/Player1Controls.h"

namespace app {

float percentile(std::vector<float> values, float p) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    size_t rank = size_t(std::ceil(p / 100.0f * float(values.size())));
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

std::string runSummaryJson(platform::Engine& engine, uint64_t frames) {
    const std::vector<float>& sim = engine.simulationMilliseconds();
    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["scene"] = engine.activeSceneIndex();
    summary["scene_name"] = engine.activeSceneName();
    // The run as the match director and the hitman see it (absent outside the level).
    platform::Scene& scene = engine.scene();
    const match::MasterScript* master = scene.findObjectOfType<match::MasterScript>(true);
    const player::Player1Controls* player = scene.findObjectOfType<player::Player1Controls>(true);
    summary["wave"] = master != nullptr ? master->WAVE_COUNT : 0;
    summary["enemies_placed"] = master != nullptr ? master->enemiesPlaced() : 0;
    summary["score"] = master != nullptr ? double(master->score) : 0.0;
    summary["kills"] = master != nullptr ? master->TotalKillsMade : 0;
    summary["headshots"] = master != nullptr ? master->TotalHeadshotsMade : 0;
    summary["bodyshots"] = master != nullptr ? master->TotalBodyShotsMade : 0;
    summary["limbshots"] = master != nullptr ? master->TotalLimbShotsMade : 0;
    summary["executions"] = master != nullptr ? master->TotalExecutionsMade : 0;
    summary["longshots"] = master != nullptr ? master->TotalLongShotsMade : 0;
    summary["player_hits"] = master != nullptr ? master->PLAYER_GOT_HIT_AMOUNT : 0;
    summary["health"] = player != nullptr ? double(player->Health) : 0.0;
    summary["coins"] = master != nullptr ? master->coins : 0;
    auto milliseconds = [](float value) { return std::round(double(value) * 1000.0) / 1000.0; };
    summary["sim_ms_p50"] = milliseconds(percentile(sim, 50.0f));
    summary["sim_ms_p99"] = milliseconds(percentile(sim, 99.0f));
    return summary.dump();
}

}  // namespace app
