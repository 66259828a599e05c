// The main menu's two moments that a player waits through.
// - Process start to the first drawn menu frame (target: 0.3 s): the real executable, started
//   headless with one frame drawn offscreen and saved; the figure runs from the start of the
//   process to its exit, so it also holds saving the picture and closing down. Beside it, the
//   same in one process up to the end of the first drawn frame, and the bare process start;
//   their sum is the start to the first drawn frame.
// - The longest frame while the level loads in the background behind the loading screen
//   (target: one frame's budget, 16.7 ms): from the press of START to the level's first frame,
//   every frame drawn offscreen at 1280x720, the frame that swaps the level in included (shown
//   apart too, beside the median of the level's next 30 frames: what an ordinary frame costs). Besides
//   the whole frame (drawn by whatever GL the machine has: Mesa's software renderer here) it
//   reports the longest frame before the swap and the longest time outside drawing, where the
//   load's steps run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define OSTREL_CALLGRIND 1
#else
#define OSTREL_CALLGRIND 0
#endif

#include "app/game_app.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void BM_ProcessStartToFirstMenuFrame(benchmark::State& state) {
    const std::string profile = "/tmp/ostrel-bench-menu-start.db";
    const std::string picture = "/tmp/ostrel-bench-menu-start.png";
    std::vector<std::string> args = {OSTREL_EXECUTABLE, "--headless", "--frames",  "1",
                                     "--screenshot",    picture,      "--profile", profile};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double worst = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not end cleanly");
            return;
        }
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_s"] = worst;
}
BENCHMARK(BM_ProcessStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same inside one process, without starting it and without saving the picture: from the
// call that parses the command line to the end of the first drawn frame.
void BM_StartToFirstMenuFrameInProcess(benchmark::State& state) {
    platform::setLogToStderr(false);
    const std::vector<std::string> args = {"--headless",
                                           "--frames",
                                           "1",
                                           "--screenshot",
                                           "/tmp/ostrel-bench-menu-start.png",
                                           "--profile",
                                           "/tmp/ostrel-bench-menu-start.db"};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        double seconds = 0.0;
        std::string out, err;
        app::runGame(args, out, err, [&](platform::Engine& engine) {
            engine.setAfterFrame([&] {
                if (seconds == 0.0) seconds = std::chrono::duration<double>(Clock::now() - start).count();
            });
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstMenuFrameInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Starting the executable alone: it reads its command line and ends ("--help").
void BM_ProcessStartAlone(benchmark::State& state) {
    std::vector<std::string> args = {OSTREL_EXECUTABLE, "--help"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ProcessStartAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Under callgrind the frames from the first loading frame to the fifth level frame are counted,
// one dump each, named by their kind ("loading frame 3", "swap frame", "level frame 2"):
//   LP_NUM_THREADS=0 OSTREL_LOAD_RUNS=1 valgrind --tool=callgrind --instr-atstart=no
//     build/release/bench/bench_menu_start --benchmark_filter=Loads
// Outside valgrind the requests do nothing.
void countedFrame(platform::Harness& harness, const std::string& name) {
#if OSTREL_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
    harness.step(1);
#if OSTREL_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(name.c_str());
#else
    (void)name;
#endif
}

void countFrames(bool on) {
#if OSTREL_CALLGRIND
    if (on) {
        CALLGRIND_START_INSTRUMENTATION;
    } else {
        CALLGRIND_STOP_INSTRUMENTATION;
    }
#else
    (void)on;
#endif
}

struct TimedFrame {
    double ms = 0.0, cpuMs = 0.0;
};

TimedFrame timeFrame(platform::Harness& harness, const std::string& name) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = processCpuMs();
    countedFrame(harness, name);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), processCpuMs() - cpuStart};
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How many times the whole load runs (5; OSTREL_LOAD_RUNS sets it, 1 under callgrind).
int loadRuns() {
    const char* runs = std::getenv("OSTREL_LOAD_RUNS");
    const int n = runs != nullptr ? std::atoi(runs) : 0;
    return n > 0 ? n : 5;
}

void BM_LongestFrameWhileTheLevelLoads(benchmark::State& state) {
    platform::setLogToStderr(false);
    double longestLoading = 0.0, longestLoadingCpu = 0.0, longestSim = 0.0, swapFrame = 0.0, levelMedian = 0.0;
    double swapCpu = 0.0, levelCpuMedian = 0.0;
    int warmAtStart = -1;
    int frames = 0;
    for (auto _ : state) {
        platform::HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        options.offscreenPictures = true;
        platform::Harness harness(options);
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kMainMenuScene);
        harness.step(3);
        auto* menu = harness.find<frontend::MainMenuScript>();
        if (menu == nullptr) {
            state.SkipWithError("no menu");
            return;
        }
        // START answers only once the splash is over (a space press skips it, as a player may).
        if (auto* input = harness.engine().service<platform::InputModule>())
            input->inject(platform::ScriptedInput{}.keyDown("space"));
        for (int i = 0; i < 600 && menu->splashScreenLock; ++i) harness.step(1);
        if (auto* renderer = harness.engine().service<platform::Renderer>()) warmAtStart = renderer->warmedUp() ? 1 : 0;
        menu->StartGame();
        // The fade to black comes first; the load starts when the screen is dark.
        for (int i = 0; i < 600 && harness.engine().activeSceneIndex() == content::kMainMenuScene && menu->loadingScreen &&
                        !menu->loadingScreen->activeSelf();
             ++i)
            harness.step(1);
        if (menu->loadingScreen == nullptr || !menu->loadingScreen->activeSelf()) {
            state.SkipWithError("the menu did not start loading the level");
            return;
        }
        // The loading frames: the menu still shows (the loading screen over the fade) while the
        // level's steps are built; the last of them hands over the whole level.
        frames = 0;
        double worst = 0.0, worstCpu = 0.0, worstSim = 0.0;
        const platform::SceneLoad* load = menu->backgroundLoad();
        countFrames(true);
        while (load != nullptr && !load->done() && frames < 600) {
            const TimedFrame f = timeFrame(harness, "loading frame " + std::to_string(frames + 1));
            worst = std::max(worst, f.ms);
            worstCpu = std::max(worstCpu, f.cpuMs);
            const std::vector<float>& sim = harness.engine().simulationMilliseconds();
            if (!sim.empty()) worstSim = std::max(worstSim, double(sim.back()));
            ++frames;
        }
        if (harness.engine().activeSceneIndex() != content::kMainMenuScene) {
            state.SkipWithError("the level took over before its load was done");
            return;
        }
        // The frame that swaps the level in, then the level's own next frames.
        const TimedFrame swap = timeFrame(harness, "swap frame");
        if (harness.engine().activeSceneIndex() == content::kMainMenuScene) {
            state.SkipWithError("the level did not take over");
            return;
        }
        std::vector<double> levelFrames, levelCpu;
        for (int i = 0; i < 30; ++i) {
            const TimedFrame f = timeFrame(harness, "level frame " + std::to_string(i + 1));
            if (i == 4) countFrames(false);
            levelFrames.push_back(f.ms);
            levelCpu.push_back(f.cpuMs);
        }
        levelMedian = std::max(levelMedian, median(levelFrames));
        levelCpuMedian = std::max(levelCpuMedian, median(levelCpu));
        swapFrame = std::max(swapFrame, swap.ms);
        swapCpu = std::max(swapCpu, swap.cpuMs);
        longestLoading = std::max(longestLoading, worst);
        longestLoadingCpu = std::max(longestLoadingCpu, worstCpu);
        longestSim = std::max(longestSim, worstSim);
        state.SetIterationTime(worst / 1000.0);
    }
    // The figure against one frame's budget (16.7 ms): the longest frame with the menu still showing.
    state.counters["loading_frame_longest_ms"] = longestLoading;
    state.counters["loading_frame_longest_cpu_ms"] = longestLoadingCpu;
    state.counters["loading_frame_longest_outside_drawing_ms"] = longestSim;
    state.counters["loading_frames"] = frames;
    // The frame that swaps the level in, beside an ordinary level frame (the median of the next 30).
    state.counters["swap_frame_ms"] = swapFrame;
    state.counters["level_frame_median_ms"] = levelMedian;
    // The whole process's CPU (the rasteriser's threads too): steadier than the clock on a busy machine.
    state.counters["swap_frame_cpu_ms"] = swapCpu;
    state.counters["level_frame_cpu_median_ms"] = levelCpuMedian;
    state.counters["warm_before_start"] = warmAtStart;
}
BENCHMARK(BM_LongestFrameWhileTheLevelLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(loadRuns());

}  // namespace
