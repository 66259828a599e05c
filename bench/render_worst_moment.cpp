// The level's worst moment drawn offscreen on whatever GL the machine has (Mesa's software
// renderer here): 62 standing characters of about 15 parts, 30 fallen ones, shots, blood,
// sparks, smoke, bullet holes, rain behind the windows and the heads-up display. Drawn at
// 1280x720, 1920x1080 and 2340x1080 (a wide phone). Targets: the 99th-percentile frame at
// 1920x1080 at most 16.7 ms with 15 rasteriser threads (LP_NUM_THREADS sets them), and the
// whole process's CPU per frame at 1280x720 half of the first version's 71 ms.
// OSTREL_RENDER_QUALITY, OSTREL_RENDER_AA and OSTREL_RENDER_SCALE set the render settings.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "app/run_summary.h"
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
    // The whole process's CPU time (app thread and rasteriser threads): on a shared machine it
    // says what the frame costs even when the wall clock waits for other work.
    std::vector<float> frameMs;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const FrameStats& stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["shadow_triangles"] = stats.shadowTriangles;
    state.counters["quads"] = stats.quads;
    state.counters["figures"] = static_cast<double>(built.figures.size());
    state.counters["figure_parts"] = static_cast<double>(built.partCount);
    state.counters["llvmpipe_threads"] = llvmpipeThreads();
    state.counters["frame_ms_p50"] = app::percentile(frameMs, 50.0f);
    state.counters["frame_ms_p99"] = app::percentile(frameMs, 99.0f);
    state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["gl_error"] = stats.glError;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (const char* path = std::getenv("OSTREL_BENCH_SCREENSHOT")) renderer.saveScreenshot(path);
}
BENCHMARK(BM_WorstMoment)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->ArgNames({"width", "height"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2340, 1080});

}  // namespace
