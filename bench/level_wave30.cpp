// The level at its worst moment: wave 30 with all 61 gunmen placed, most of them standing and
// firing at the hitman in the middle. Everything but drawing: updates, sequences, physics and
// animation. Target: at most 1 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

namespace {

void BM_Wave30AllGunmen(benchmark::State& state) {
    test_support::Level level({.godMode = true, .spawning = true, .openingFrames = 1});
    platform::Harness& harness = level.harness;
    match::MasterScript* master = level.master;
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
    // Sixty gunmen can take more than a full health between two of the hitman's updates; he
    // must stay standing for the whole measurement, or the verdict would freeze the level.
    player::Player1Controls* hitman = level.player;
    auto keepStanding = [&] { hitman->Health = 1.0e6f; };
    for (int frame = 0; frame < 60 * 60; ++frame) {  // a minute of play: they walk in, stop, fire
        keepStanding();
        harness.step(1);
    }
    for (auto _ : state) {
        keepStanding();
        harness.step(1);
    }
    if (hitman->isDead || master->verdictPanelEnabled) state.SkipWithError("the hitman fell during the measurement");
    state.counters["gunmen"] = double(master->EnemiesInCurrentWave.size());
    state.counters["live_sequences"] = double(harness.engine().scheduler().liveSequences());
    state.counters["objects"] = double(harness.scene().objectCount());
}
BENCHMARK(BM_Wave30AllGunmen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
