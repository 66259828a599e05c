#include "app/run_summary.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace app {

float percentile(std::vector<float> values, float p) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    size_t rank = size_t(std::ceil(p / 100.0f * float(values.size())));
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

std::string runSummaryJson(const platform::Engine& engine, uint64_t frames) {
    auto& mutableEngine = const_cast<platform::Engine&>(engine);
    const std::vector<float>& sim = engine.simulationMilliseconds();
    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["scene"] = mutableEngine.activeSceneIndex();
    summary["scene_name"] = mutableEngine.activeSceneName();
    auto milliseconds = [](float value) { return std::round(double(value) * 1000.0) / 1000.0; };
    summary["sim_ms_p50"] = milliseconds(percentile(sim, 50.0f));
    summary["sim_ms_p99"] = milliseconds(percentile(sim, 99.0f));
    return summary.dump();
}

}  // namespace app
