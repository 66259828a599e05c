// The level's worst moment drawn offscreen on whatever GL the machine has (Mesa's software
// renderer here): 62 standing characters of about 15 parts, 30 fallen ones, shots, blood,
// sparks, smoke, bullet holes, rain behind the windows and the heads-up display. Drawn at
// 1280x720, 1920x1080 and 2340x1080 (a wide phone). Targets: the 99th-percentile frame at
// 1920x1080 at most 16.7 ms with 15 rasteriser threads (LP_NUM_THREADS sets them), and the
// whole process's CPU per frame at 1280x720 half of the first version's 71 ms.
// OSTREL_RENDER_QUALITY, OSTREL_RENDER_AA and OSTREL_RENDER_SCALE set the render settings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

#include <epoxy/gl.h>

#include "bench/drawn_frames.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/support/render_settings_env.h"
#include "tests/support/showcase.h"

namespace {

using namespace platform;
using namespace test_support;

int llvmpipeThreads() {
    if (const char* env = std::getenv("LP_NUM_THREADS")) return std::atoi(env);
    return static_cast<int>(std::thread::hardware_concurrency());
}

void BM_WorstMoment(benchmark::State& state) {
    setLogToStderr(false);
    Engine engine(EngineOptions{true, 1.0f / 60.0f, 1});
    RendererOptions options;
    options.offscreen = true;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    options.width = width;
    options.height = height;
    options.render = renderSettingsFromEnvironment();
    if (std::string error = installRenderer(engine, options); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer& renderer = *engine.service<Renderer>();
    ShowcaseScene built;
    engine.replaceSceneNow(1, "WorstMoment", {[&](Scene& scene) {
                               ShowcaseOptions o;
                               o.gunmen = 61;
                               o.ragdolls = 30;
                               built = buildShowcase(scene, o);
                           }});
    auto frame = [&] {
        renderer.uiDrawList().clear();
        fillShowcaseHud(renderer.uiDrawList(), width, height, static_cast<float>(engine.time().time()));
        engine.runFrame();
        glFinish();  // the picture is done, as a swap would wait for it
    };
    for (int i = 0; i < 30; ++i) frame();  // particles reach their steady state
    bench_support::timeDrawnFrames(state, renderer, frame);
    const FrameStats& stats = renderer.lastFrameStats();
    state.counters["mesh_instances"] = stats.instances;
    state.counters["quads"] = stats.quads;
    state.counters["figures"] = static_cast<double>(built.figures.size());
    state.counters["figure_parts"] = static_cast<double>(built.partCount);
    state.counters["llvmpipe_threads"] = llvmpipeThreads();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_WorstMoment)->Apply(bench_support::drawnScreenSizes);

}  // namespace
