// The real level drawn offscreen at its worst: wave 30 with all 61 gunmen placed, walking in,
// standing and firing (their shots meet the walls), six of them fallen, the HUD over it all and
// every display option on. Unlike bench_render_worst_moment's stand-in scene this draws the
// game's own figures, room and lights, so it measures what the art costs; each frame also runs
// the game (about 1 ms). OSTREL_RENDER_QUALITY, OSTREL_RENDER_AA and OSTREL_RENDER_SCALE set the
// render settings, LP_NUM_THREADS Mesa's rasteriser threads.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "bench/drawn_frames.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "frontend/profile_keys.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "tests/support/level_fixture.h"
#include "tests/support/render_settings_env.h"

namespace {

using namespace platform;
namespace keys = frontend::profile_keys;

void BM_LevelWave30Drawn(benchmark::State& state) {
    HarnessOptions harnessOptions = test_support::gameHarnessOptions();
    harnessOptions.offscreenPictures = true;
    const RenderSettings render = test_support::renderSettingsFromEnvironment();
    harnessOptions.startSettings = [&](Settings& settings) {
        const char* names[] = {"low", "medium", "high"};
        settings.set("render", "quality", std::string(names[int(render.quality)]));
        settings.set("render", "antialiasing", render.antialiasing);
        settings.set("render", "resolutionScale", render.resolutionScale);
    };
    test_support::Level level({.godMode = true,
                               .openingFrames = 10,
                               .beforeLoad =
                                   [](Harness& h) {
                                       for (const char* key : {keys::kPostFx, keys::kWeatherFx, keys::kShadows})
                                           h.profile().setInt(key, 1);
                                   }},
                              harnessOptions);
    Renderer* renderer = level.harness.engine().service<Renderer>();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen drawing here");
        return;
    }
    renderer->window().resize(320, 200);  // the set-up frames are drawn small
    match::MasterScript* master = level.master;
    master->WAVE_COUNT = 30;
    for (int i = 0; i < 61; ++i) {
        i % 2 == 0 ? master->SpawnBottomRight() : master->SpawnBottomLeft();
        auto* gunman = master->EnemiesInCurrentWave.back()->getComponent<enemy::EnemyControls>();
        gunman->shortDistanceFromPlayer = i % 4 < 2;
        gunman->longDistanceFromPlayer = i % 4 >= 2;
    }
    // Sixty gunmen's hits would shake the camera off the floor and end the run.
    for (const char* zone : {"Head", "Chest"}) level.player->object().findDeep(zone)->getComponent<Collider>()->setEnabled(false);
    level.step(60 * 6);
    int fallen = 0;
    for (auto& g : master->EnemiesInCurrentWave) {
        if (!g || fallen >= 6 || std::abs(g->position().x - level.player->object().position().x) > 8.0f) continue;
        g->getComponent<enemy::EnemyControls>()->isdead = true;
        g->getComponent<enemy::EnemyPhysicsScript>()->RDKinematic = false;
        g->getComponent<Rigidbody>()->setUseGravity(false);
        g->getComponent<CapsuleCollider>()->setTrigger(true);
        ++fallen;
    }
    renderer->window().resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto frame = [&] {
        level.step(1);
        glFinish();
    };
    for (int i = 0; i < 20; ++i) frame();
    bench_support::timeDrawnFrames(state, *renderer, frame);
}
BENCHMARK(BM_LevelWave30Drawn)->Apply(bench_support::drawnScreenSizes);

}  // namespace
