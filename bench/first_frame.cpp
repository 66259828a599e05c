// Start-up: the game launched as a player launches it, in a window (SDL's offscreen video
// driver, so no display is needed), until its first frame is drawn. Each run starts a fresh
// process with `--frames 1` and a profile of its own, and is timed from just before the launch
// until the process has drawn its frame and left, so the figure is an upper bound on the time
// to the first picture. OSTREL_GAME names another build of the game to launch. Target: at most
// 0.3 s.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_summary.h"

extern char** environ;

namespace {

// Runs the game once; the wall time in seconds, or a negative number when it did not exit cleanly.
double launchOnce(const std::string& profile) {
    const char* game = std::getenv("OSTREL_GAME");
    std::vector<std::string> args = {game != nullptr ? game : OSTREL_EXECUTABLE, "--frames", "1", "--profile", profile};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ostrel-first-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The player's own settings and log stay out of it: the game reads and writes them here.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    std::vector<float> seconds;
    for (auto _ : state) {
        std::filesystem::remove(folder / "profile.db");
        const double s = launchOnce((folder / "profile.db").string());
        if (s < 0.0) {
            state.SkipWithError("the game did not start and draw a frame (run it with --frames 1 to see why)");
            break;
        }
        seconds.push_back(static_cast<float>(s));
    }
    std::filesystem::remove_all(folder);
    state.counters["start_s_p50"] = app::percentile(seconds, 50.0f);
    state.counters["start_s_max"] = app::percentile(seconds, 100.0f);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
