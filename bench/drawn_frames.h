#pragma once
// What the drawn benchmarks share: the screens they draw at, and how they time and report a
// frame: the wall clock of each timed frame (median and 99th percentile), the whole process's
// CPU per frame (app thread and rasteriser threads: on a shared machine it says what the frame
// costs even when the wall clock waits for other work), and the last frame's counts. With
// OSTREL_BENCH_SCREENSHOT set, the last frame is saved there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/run_summary.h"
#include "platform/render/renderer.h"

namespace bench_support {

// 1280x720, 1920x1080 and a wide phone's 2340x1080, each for at least 3 s:
//   BENCHMARK(BM_Drawn)->Apply(bench_support::drawnScreenSizes);
inline void drawnScreenSizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->MinTime(3.0)
        ->ArgNames({"width", "height"})
        ->Args({1280, 720})
        ->Args({1920, 1080})
        ->Args({2340, 1080});
}

template <typename Frame>
void timeDrawnFrames(benchmark::State& state, const platform::Renderer& renderer, Frame&& frame) {
    std::vector<float> frameMs;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const platform::FrameStats& stats = renderer.lastFrameStats();
    state.counters["frame_ms_p50"] = app::percentile(frameMs, 50.0f);
    state.counters["frame_ms_p99"] = app::percentile(frameMs, 99.0f);
    state.counters["process_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["triangles"] = stats.triangles;
    state.counters["shadow_triangles"] = stats.shadowTriangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["gl_error"] = stats.glError;
    if (const char* path = std::getenv("OSTREL_BENCH_SCREENSHOT")) renderer.saveScreenshot(path);
}

}  // namespace bench_support
