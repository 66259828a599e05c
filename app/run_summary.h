#pragma once
// The one JSON line `--summary` prints at exit.
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

// The p-th percentile (0..100) of the values, nearest rank; 0 for none.
float percentile(std::vector<float> values, float p);
std::string runSummaryJson(platform::Engine& engine, uint64_t frames);

}  // namespace app
