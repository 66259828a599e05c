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
#include <string>
#include <vector>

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

void BM_LongestFrameWhileTheLevelLoads(benchmark::State& state) {
    platform::setLogToStderr(false);
    double longest = 0.0, longestBeforeSwap = 0.0, longestSim = 0.0, swapFrame = 0.0, levelMedian = 0.0;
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
        frames = 0;
        double worst = 0.0, worstBeforeSwap = 0.0, worstSim = 0.0, lastFrame = 0.0, lastCpu = 0.0;
        while (harness.engine().activeSceneIndex() == content::kMainMenuScene && frames < 600) {
            const Clock::time_point start = Clock::now();
            const double cpuStart = processCpuMs();
            harness.step(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worst = std::max(worst, ms);
            lastFrame = ms;
            lastCpu = processCpuMs() - cpuStart;
            const std::vector<float>& sim = harness.engine().simulationMilliseconds();
            if (!sim.empty()) worstSim = std::max(worstSim, double(sim.back()));
            if (harness.engine().activeSceneIndex() == content::kMainMenuScene) worstBeforeSwap = std::max(worstBeforeSwap, ms);
            ++frames;
        }
        // The level's own frames after the swap, for what an ordinary frame of it costs.
        std::vector<double> levelFrames, levelCpu;
        for (int i = 0; i < 30 && harness.engine().activeSceneIndex() != content::kMainMenuScene; ++i) {
            const Clock::time_point start = Clock::now();
            const double cpuStart = processCpuMs();
            harness.step(1);
            levelFrames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            levelCpu.push_back(processCpuMs() - cpuStart);
        }
        std::sort(levelFrames.begin(), levelFrames.end());
        std::sort(levelCpu.begin(), levelCpu.end());
        if (!levelFrames.empty()) levelMedian = std::max(levelMedian, levelFrames[levelFrames.size() / 2]);
        if (!levelCpu.empty()) levelCpuMedian = std::max(levelCpuMedian, levelCpu[levelCpu.size() / 2]);
        swapFrame = std::max(swapFrame, lastFrame);
        swapCpu = std::max(swapCpu, lastCpu);
        longest = std::max(longest, worst);
        longestBeforeSwap = std::max(longestBeforeSwap, worstBeforeSwap);
        longestSim = std::max(longestSim, worstSim);
        state.SetIterationTime(worst / 1000.0);
    }
    state.counters["longest_ms"] = longest;
    state.counters["longest_before_swap_ms"] = longestBeforeSwap;
    state.counters["longest_outside_drawing_ms"] = longestSim;
    state.counters["load_frames"] = frames;
    state.counters["swap_frame_ms"] = swapFrame;
    state.counters["level_frame_median_ms"] = levelMedian;
    // The whole process's CPU (the rasteriser's threads too): steadier than the clock on a busy machine.
    state.counters["swap_frame_cpu_ms"] = swapCpu;
    state.counters["level_frame_cpu_median_ms"] = levelCpuMedian;
    state.counters["warm_before_start"] = warmAtStart;
}
BENCHMARK(BM_LongestFrameWhileTheLevelLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
