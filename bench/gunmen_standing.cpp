// Gunmen standing at their near and far distances on both sides of the hitman, aiming and firing
// at him, after 60 s of play: the whole frame but drawing (updates, ready delays and other
// sequences, physics, animation). The stop checks start two ready delays per standing gunman
// every frame; the counter `live_sequences` shows that they end by themselves instead of piling
// up. Two cases: 4 gunmen, the most the four bottom slots let stand at once, and all 61 of
// wave 30 at once, packed body against body within 7 units of the hitman (a worst case the wave
// cycle never reaches). Target for a wave-30 frame: at most 2 ms on one core.
#include <benchmark/benchmark.h>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/runtime/harness.h"
#include "tests/support/gunman_range.h"

using namespace platform;

namespace {

void BM_Wave30GunmenStandingAndFiring(benchmark::State& state) {
    test_support::GunmanRange range({.godMode = true});
    Harness& harness = range.harness;
    Object* gunmanTemplate = range.gunman.enemy;
    harness.find<match::MasterScript>()->WAVE_COUNT = 30;
    const int gunmen = int(state.range(0));
    for (int i = 0; i < gunmen; ++i) {
        const bool near = i % 2 == 0;
        const float side = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
        const float x = side * (near ? 1.5f + 1.9f * float(i % 7) / 7.0f : 4.0f + 2.9f * float(i % 11) / 11.0f);
        Object& copy = harness.scene().instantiate(*gunmanTemplate, Vec3(x, 0.0f, 0.0f), eulerToQuat({0.0f, 90.0f, 0.0f}));
        auto* c = copy.getComponent<enemy::EnemyControls>();
        (near ? c->shortDistanceFromPlayer : c->longDistanceFromPlayer) = true;
    }
    harness.step(3600);  // 60 s of standing and firing

    for (auto _ : state) harness.step();

    state.counters["live_sequences"] = double(harness.engine().scheduler().liveSequences());
    state.counters["player_hits"] = double(harness.find<match::MasterScript>()->PLAYER_GOT_HIT_AMOUNT);
}
BENCHMARK(BM_Wave30GunmenStandingAndFiring)->Unit(benchmark::kMillisecond)->Arg(4)->Arg(61)->Iterations(300);

}  // namespace
