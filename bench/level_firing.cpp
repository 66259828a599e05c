// The level under fire at wave 30: the hitman fires every frame, about ten killed gunmen fall as
// ragdolls at any moment (each lies 3 s, then goes), and fresh gunmen walk in to keep the crowd.
// Two crowds: the four a wave really has standing at once (the director places a gunman only
// while its side's far slot is free), and all 61 of the wave standing together, as
// bench_level_wave30 sets them. Everything but drawing: updates, sequences, physics, animation.
// Target: at most 2 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/physics/collider.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

namespace {

constexpr int kRagdolls = 10;

struct FiringLevel : test_support::Level {
    player::Player1Controls* hitman = player;
    std::vector<platform::Ref<enemy::EnemyControls>> gunmen;
    int placed = 0;
    int shotsAtTheLiving = 0;
    int shotsAtTheDead = 0;

    FiringLevel()
        : test_support::Level({.spawning = true, .openingFrames = 1, .beforeLoad = [](platform::Harness& h) {
                                   h.settings().set("development", "UnlimitedAmmo", true);
                               }}) {
        master->WAVE_COUNT = 30;
        master->DEV_spawn_Enabled = false;  // the benchmark keeps the crowd itself
        hitman->Health = 1e6f;
    }

    void place(bool pastTheSlots) {
        // Whichever side has a free far slot.
        if (!master->ARRBottomRight[1] || master->ARRBottomLeft[1]) {
            master->SpawnBottomRight();
        } else {
            master->SpawnBottomLeft();
        }
        auto* g = master->EnemiesInCurrentWave.back()->getComponent<enemy::EnemyControls>();
        if (pastTheSlots) {
            // Near and far stoppers, as the slots would hand them out over a wave.
            g->shortDistanceFromPlayer = placed % 4 < 2;
            g->longDistanceFromPlayer = placed % 4 >= 2;
        }
        gunmen.emplace_back(g);
        ++placed;
    }

    // Keeps `crowd` living gunmen in the level; the bodies lie there besides.
    void refill(int crowd) {
        std::erase_if(gunmen, [](const platform::Ref<enemy::EnemyControls>& g) { return !g; });
        std::erase_if(master->EnemiesInCurrentWave, [](const platform::Ref<platform::Object>& o) { return !o; });
        int living = int(gunmen.size()) - lyingDead();
        while (living < crowd) {
            place(crowd > 4);
            ++living;
        }
    }

    int lyingDead() const {
        int n = 0;
        for (const auto& g : gunmen) n += g->isdead ? 1 : 0;
        return n;
    }

    // A shot this frame: at a living gunman's head while fewer than ten bodies lie about, else
    // at a body on the floor (in the crowd of 61, living gunmen stand in the way of those shots,
    // so more bodies lie about there).
    void pullAt(int ragdolls) {
        const bool kill = lyingDead() < ragdolls;
        const platform::Vec3 origin = hitman->object().position() + platform::Vec3(0.0f, 3.0f, 0.0f);
        enemy::EnemyControls* target = nullptr;
        float best = 1e9f;
        for (const auto& ref : gunmen) {
            enemy::EnemyControls* g = ref.get();
            if (g->isdead == kill) continue;
            const float d = std::fabs(g->object().position().x - origin.x);
            if (d < best) {
                best = d;
                target = g;
            }
        }
        if (target == nullptr) return;
        const platform::Object* part = kill ? target->head.get() : target->chest.get();
        const platform::Vec3 at = part->getComponent<platform::Collider>()->bounds().center();
        const platform::Vec3 dir = at - origin;
        hitman->aimH = dir.x;
        hitman->aimV = dir.y;
        // Sixty guns may land more hits between two of his updates than a reset to 10 outlasts.
        hitman->Health = 1e6f;
        hitman->shot = 1.0f;
        hitman->shotbool = false;  // a new pull every frame
        (kill ? shotsAtTheLiving : shotsAtTheDead) += 1;
        master->ENEMIES_KILLED_IN_WAVE = 0;  // the wave never ends
    }
};

void BM_Wave30HitmanFiringTenRagdolls(benchmark::State& state) {
    FiringLevel level;  // with the engine's log off stderr
    const int crowd = int(state.range(0));
    level.refill(crowd);
    level.harness.step(60 * 20);                     // they walk in, stop and fire
    for (int frame = 0; frame < 60 * 10; ++frame) {  // the killing settles to ten bodies
        level.pullAt(kRagdolls);
        level.harness.step(1);
        level.refill(crowd);
    }

    double bodies = 0.0;
    for (auto _ : state) {
        level.pullAt(kRagdolls);
        level.harness.step(1);
        state.PauseTiming();  // fresh gunmen are copied outside the measured frame
        level.refill(crowd);
        bodies += level.lyingDead();
        state.ResumeTiming();
    }
    state.counters["gunmen_living"] = double(int(level.gunmen.size()) - level.lyingDead());
    state.counters["ragdolls_mean"] = bodies / double(state.iterations());
    state.counters["kills"] = double(level.master->TotalKillsMade);
    state.counters["objects"] = double(level.harness.scene().objectCount());
}
// The argument is the crowd of living gunmen.
BENCHMARK(BM_Wave30HitmanFiringTenRagdolls)->ArgName("living")->Arg(4)->Arg(61)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames without the hitman's firing and without bodies, for comparison.
void BM_Wave30NoFiring(benchmark::State& state) {
    FiringLevel level;  // with the engine's log off stderr
    const int crowd = int(state.range(0));
    level.refill(crowd);
    level.harness.step(60 * 30);
    for (auto _ : state) {
        level.hitman->Health = 1e6f;
        level.harness.step(1);
    }
}
BENCHMARK(BM_Wave30NoFiring)->ArgName("living")->Arg(4)->Arg(61)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
