// What the muzzle flashes cost to draw in the real level: the hitman and eight gunmen standing
// round him, every pistol's flash played on a fixed beat (each every eighth frame, the pistols
// in turn, so two to four flashes show at once, as when a wave shoots), drawn at 1280x720 and
// 1920x1080 with every display option on. The argument `flashes` says what they leave on: 0 none (the muzzles
// are switched off), 1 the flashes with their brief point lights (as the game ships), 2 the
// flashes without their lights. The game runs the same in all three. Compare them by
// instruction counts, which hold under any load (docs/rendering.md):
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*drawFlashFrame*'
//     build/release/bench/bench_level_flashes --benchmark_filter='flashes:1/width:1280/'
// counts exactly the measured frames (the benchmark runs kMeasuredFrames of them).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "bench/drawn_frames.h"
#include "content/flash_light.h"
#include "enemy/EnemyControls.h"
#include "frontend/profile_keys.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "tests/support/level_fixture.h"

namespace {

using namespace platform;
namespace keys = frontend::profile_keys;

constexpr int kMeasuredFrames = 24;  // three beats of every pistol
constexpr int kBeat = 8;

struct FlashLevel {
    test_support::Level level;
    std::vector<ParticleSystem*> muzzles;  // the hitman's first

    static HarnessOptions options() {
        HarnessOptions o = test_support::gameHarnessOptions();
        o.offscreenPictures = true;
        return o;
    }

    FlashLevel()
        : level({.godMode = true,
                 .openingFrames = 10,
                 .beforeLoad =
                     [](Harness& h) {
                         for (const char* key : {keys::kPostFx, keys::kWeatherFx, keys::kShadows}) h.profile().setInt(key, 1);
                     }},
                options()) {}

    Renderer* renderer() { return level.harness.engine().service<Renderer>(); }

    void placeGunmen() {
        match::MasterScript* master = level.master;
        const float x = level.player->object().position().x;
        for (float dx : {3.5f, 5.0f, 6.5f, 8.0f, -3.5f, -5.0f, -6.5f, -8.0f}) {
            dx > 0.0f ? master->SpawnBottomRight() : master->SpawnBottomLeft();
            Object& g = *master->EnemiesInCurrentWave.back();
            g.setPosition({x + dx, g.position().y, g.position().z});
            // The nearer two on each side stop short, the farther two shoot from afar.
            auto* gunman = g.getComponent<enemy::EnemyControls>();
            gunman->shortDistanceFromPlayer = std::abs(dx) < 6.0f;
            gunman->longDistanceFromPlayer = std::abs(dx) >= 6.0f;
        }
        // The hitman's pistol first, then the gunmen's, all of them facing him.
        muzzles.push_back(level.player->muzzle.get());
        for (auto& g : master->EnemiesInCurrentWave)
            if (g) muzzles.push_back(g->getComponent<enemy::EnemyControls>()->muzzle.get());
    }

    // 0: no flash at all; 2: the flashes show, their lights stay dark.
    void leaveOn(int flashes) {
        for (ParticleSystem* muzzle : muzzles) {
            if (muzzle == nullptr) continue;
            Object& flash = *muzzleRoot(*muzzle);
            if (flashes == 0) flash.setActive(false);
            if (flashes == 2) {
                for (content::FlashLight* light : flash.getComponentsInChildren<content::FlashLight>()) {
                    light->setEnabled(false);
                    if (auto* lamp = light->object().getComponent<Light>()) lamp->setEnabled(false);
                }
            }
        }
    }

    // The flash's own root: the object the preset built round the particle systems.
    static Object* muzzleRoot(ParticleSystem& muzzle) {
        Object* o = &muzzle.object();
        while (o->parent() != nullptr && o->name() != "muzzle") o = o->parent();
        return o;
    }

    void fire(int frame) {
        for (size_t i = 0; i < muzzles.size(); ++i)
            if (muzzles[i] != nullptr && (frame + int(i)) % kBeat == 0) muzzles[i]->play();
    }
};

__attribute__((noinline)) void drawFlashFrame(FlashLevel& f, int frame) {
    f.fire(frame);
    f.level.step(1);
    glFinish();
}

void BM_LevelFlashes(benchmark::State& state) {
    FlashLevel f;
    Renderer* renderer = f.renderer();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen drawing here");
        return;
    }
    renderer->window().resize(320, 200);  // the set-up frames are drawn small
    f.placeGunmen();
    f.level.step(150);  // they walk in, stop and raise their pistols
    f.leaveOn(static_cast<int>(state.range(0)));
    renderer->window().resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    int frame = 0;
    // Warm, with the flashes under way; only the measured frames go through drawFlashFrame.
    for (int i = 0; i < 2 * kBeat; ++i) {
        f.fire(frame++);
        f.level.step(1);
        glFinish();
    }
    bench_support::timeDrawnFrames(state, *renderer, [&] { drawFlashFrame(f, frame++); });
    int lit = 0;
    for (Light* light : f.level.harness.engine().scene().findObjectsOfType<Light>())
        if (light->enabled() && light->type == LightType::Point && light->object().name() == "FlashLight") ++lit;
    state.counters["flash_lights_lit_last_frame"] = lit;
}
BENCHMARK(BM_LevelFlashes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames)
    ->ArgNames({"flashes", "width", "height"})
    ->ArgsProduct({{0, 1, 2}, {1280}, {720}})
    ->ArgsProduct({{0, 1, 2}, {1920}, {1080}});

}  // namespace
