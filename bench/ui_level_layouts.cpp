// The level's own interface as the game ships it: building the HUD and the three panels (what
// the level's HUD and panel build steps cost), and one frame of that interface laid out and
// drawn into the draw list with every panel open over the HUD.
#include <benchmark/benchmark.h>

#include "content/level_hud.h"
#include "content/level_panels.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/ui/ui_module.h"

using namespace platform;

namespace {

void BM_BuildLevelHudAndPanels(benchmark::State& state) {
    setLogToStderr(false);
    Engine engine{EngineOptions{}};
    installInput(engine, InputOptions{});
    installUi(engine);
    size_t objects = 0;
    for (auto _ : state) {
        engine.replaceSceneNow(1, "Level", {[&](Scene& scene) {
                                   content::LevelHud hud = content::buildLevelHud(scene);
                                   content::LevelPanels panels = content::buildLevelPanels(scene);
                                   benchmark::DoNotOptimize(hud.canvas);
                                   benchmark::DoNotOptimize(panels.canvas);
                                   objects = scene.objects().size();
                               }});
    }
    state.counters["objects"] = double(objects);
    setLogToStderr(true);
}
BENCHMARK(BM_BuildLevelHudAndPanels)->Unit(benchmark::kMicrosecond);

void BM_LevelInterfaceFrame(benchmark::State& state) {
    setLogToStderr(false);
    Engine engine{EngineOptions{}};
    installInput(engine, InputOptions{});
    UiModule& ui = installUi(engine);
    engine.replaceSceneNow(1, "Level", {[](Scene& scene) {
                               content::buildLevelHud(scene);
                               content::buildLevelPanels(scene);
                           }});
    engine.runFrame();
    size_t quads = 0;
    for (auto _ : state) {
        engine.runFrame();
        quads = 0;
        for (const auto& batch : ui.drawList().batches()) quads += batch.quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = double(quads);
    setLogToStderr(true);
}
BENCHMARK(BM_LevelInterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
