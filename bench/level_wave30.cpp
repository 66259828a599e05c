// The level at its worst moment: wave 30 with all 61 gunmen placed, most of them standing and
// firing at the hitman in the middle. Everything but drawing: updates, sequences, physics and
// animation. Target: at most 2 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/runtime/harness.h"

namespace {

void BM_Wave30AllGunmen(benchmark::State& state) {
    platform::setLogToStderr(false);
    platform::HarnessOptions options;
    options.schema = content::gameSettingsSchema;
    platform::Harness harness(options);
    harness.settings().set("development", "GodMode", true);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kLevelScene);
    harness.step(1);

    auto* master = harness.find<match::MasterScript>();
    master->WAVE_COUNT = 30;
    master->DEV_spawn_Enabled = false;  // the benchmark places them all itself
    for (int i = 0; i < 61; ++i) {
        if (i % 2 == 0) {
            master->SpawnBottomRight();
        } else {
            master->SpawnBottomLeft();
        }
        auto* gunman = master->EnemiesInCurrentWave.back()->getComponent<enemy::EnemyControls>();
        // Near and far stoppers, as the slots would hand them out over a wave.
        gunman->shortDistanceFromPlayer = i % 4 < 2;
        gunman->longDistanceFromPlayer = i % 4 >= 2;
    }
    harness.step(60 * 60);  // a minute of play: they walk in, stop and fire
    for (auto _ : state) harness.step(1);
    state.counters["gunmen"] = double(master->EnemiesInCurrentWave.size());
    state.counters["live_sequences"] = double(harness.engine().scheduler().liveSequences());
    state.counters["objects"] = double(harness.scene().objectCount());
}
BENCHMARK(BM_Wave30AllGunmen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
