// A whole run played by the built-in player with GodMode, from the main menu to the won verdict:
// thirty waves, their tallies and shops. Headless, it reports how much faster than real time
// the game runs (target: at least 150 times), the frames per second, the 99th-percentile frame
// cost outside drawing (target: at most 0.5 ms) and the peak memory (target: at most 256 MB).
// Drawn offscreen at 1280x720 on whatever GL the machine has (Mesa's software renderer here),
// it reports the 99th-percentile frame time (target: at most 16.7 ms).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/autoplay/autoplayer.h"
#include "app/run_summary.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/runtime/harness.h"
#include "screens/VerdictSystemScript.h"

namespace {

constexpr uint64_t kSeed = 1;
// Far more than a won run needs; a run that is still going by then has stalled.
constexpr uint64_t kFrameLimit = 60ull * 60 * 120;

double peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct RunFigures {
    uint64_t frames = 0;
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    std::vector<float> frameMs;  // whole frames, drawing included
    std::vector<float> simMs;    // outside drawing
    std::string verdict = "none";
    int wave = 0;
};

RunFigures playWholeRun(bool drawn) {
    platform::setLogToStderr(false);
    platform::HarnessOptions options;
    options.seed = kSeed;
    options.schema = content::gameSettingsSchema;
    options.offscreenPictures = drawn;
    platform::Harness harness(options);
    RunFigures figures;
    if (auto error = harness.settings().loadFile(std::string(OSTREL_ASSET_DIR) + "/settings.json")) return figures;
    harness.settings().set("development", "GodMode", true);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kMainMenuScene);

    platform::Engine& engine = harness.engine();
    app::Autoplayer player(engine, kSeed);
    engine.setBeforeFrame([&] { player.beforeFrame(); });
    app::RunObserver run;
    const app::StopEvent verdict{app::StopEvent::Kind::Verdict, 0};
    figures.frameMs.reserve(kFrameLimit);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (figures.frames < kFrameLimit && !engine.quitRequested()) {
        const Clock::time_point frameStart = Clock::now();
        engine.runFrame();
        figures.frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());
        ++figures.frames;
        run.observe(engine);
        if (run.reached(verdict, engine)) break;
    }
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.gameSeconds = engine.time().realTime();
    figures.simMs = engine.simulationMilliseconds();
    if (const auto* master = engine.scene().findObjectOfType<match::MasterScript>(true)) {
        figures.wave = master->WAVE_COUNT;
        if (const screens::VerdictSystemScript* v = master->VerdictSystem.get(); v != nullptr && v->ended()) {
            figures.verdict = v->outcome();
        }
    }
    engine.setBeforeFrame({});
    return figures;
}

void report(benchmark::State& state, const RunFigures& figures) {
    if (figures.verdict != "won") {
        state.SkipWithError(
            ("the run ended without winning (verdict " + figures.verdict + ", wave " + std::to_string(figures.wave) + ")")
                .c_str());
    }
    state.counters["frames"] = double(figures.frames);
    state.counters["wall_s"] = figures.wallSeconds;
    state.counters["game_s"] = figures.gameSeconds;
    state.counters["x_real_time"] = figures.wallSeconds > 0.0 ? figures.gameSeconds / figures.wallSeconds : 0.0;
    state.counters["fps"] = figures.wallSeconds > 0.0 ? double(figures.frames) / figures.wallSeconds : 0.0;
    state.counters["sim_ms_p50"] = app::percentile(figures.simMs, 50.0f);
    state.counters["sim_ms_p99"] = app::percentile(figures.simMs, 99.0f);
    state.counters["frame_ms_p99"] = app::percentile(figures.frameMs, 99.0f);
    state.counters["peak_MB"] = peakMemoryMegabytes();
}

void BM_WholeRunHeadless(benchmark::State& state) {
    for (auto _ : state) report(state, playWholeRun(false));
}
BENCHMARK(BM_WholeRunHeadless)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WholeRunDrawn(benchmark::State& state) {
    for (auto _ : state) report(state, playWholeRun(true));
}
BENCHMARK(BM_WholeRunDrawn)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
