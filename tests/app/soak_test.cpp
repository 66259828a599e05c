// The soak: ten seeded headless runs of the executable by the built-in player, half of them with
// GodMode, each recorded. At every frame the run's counters stay within their bounds and the
// scene does not grow from wave to wave; then each recording is replayed and must give the same
// summary and the same profile. The runs stop at a wave (or a frame count) so the sanitizer suite
// stays within minutes; the whole thirty waves are the whole-run benchmark's and the autoplay
// test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/core/log.h"
#include "tests/app/run_checks.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 10;
constexpr const char* kUntil = "wave:8";
constexpr const char* kFrameCap = "20000";

class Soak : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ostrel-soak-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::create_directories(dir_);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        platform::setLogToStderr(false);
    }
    void TearDown() override {
        platform::setLogToStderr(true);
        platform::setLogFile("");
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The shipped settings with GodMode switched on.
    std::string godModeSettings() const {
        std::ifstream shipped(std::string(OSTREL_ASSET_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(shipped);
        settings["development"]["GodMode"] = true;
        std::ofstream(path("god.json")) << settings.dump(2);
        return path("god.json");
    }

    int run(const std::vector<std::string>& args, std::string& out, const app::FrameHook& afterFrame = {}) {
        std::string err;
        const int status = app::runGame(args, out, err, {}, afterFrame);
        EXPECT_EQ(err, "") << "ostrel " << ::testing::PrintToString(args);
        return status;
    }

    std::string profileDump(const std::string& profile) {
        std::string out;
        EXPECT_EQ(run({"--dump-profile", "--profile", profile}, out), 0);
        return out;
    }

    fs::path dir_;
};

// The summary without the time the frames took, which no two runs share.
nlohmann::json figuresOf(const std::string& summaryLine) {
    nlohmann::json summary = nlohmann::json::parse(summaryLine);
    summary.erase("sim_ms_p50");
    summary.erase("sim_ms_p99");
    return summary;
}

}  // namespace

TEST_P(Soak, ARecordedRunKeepsItsBoundsAndReplaysExactly) {
    const int index = GetParam();
    const bool godMode = index % 2 == 1;
    const std::string seed = std::to_string(100 + index);
    SCOPED_TRACE("seed " + seed + (godMode ? " with GodMode" : ""));

    std::vector<std::string> args = {"--headless", "--autoplay",  "--seed",   seed,     "--until", kUntil,
                                     "--frames",   kFrameCap,     "--summary", "--record", path("run.rec"),
                                     "--profile",  path("played.db")};
    if (godMode) {
        args.push_back("--settings");
        args.push_back(godModeSettings());
    }
    RunChecks checks;
    std::string played;
    ASSERT_EQ(run(args, played, [&](platform::Engine& engine) { checks.afterFrame(engine); }), 0);
    EXPECT_TRUE(checks.faults().empty()) << ::testing::PrintToString(checks.faults());
    const nlohmann::json figures = figuresOf(played);
    // The player got somewhere: into the level and through at least the first wave.
    EXPECT_EQ(figures["scene"], 1) << played;
    EXPECT_GE(figures["kills"].get<int>(), 3) << played;
    if (godMode) EXPECT_EQ(figures["verdict"], "none") << played;

    std::string replayed;
    ASSERT_EQ(run({"--replay", path("run.rec"), "--summary", "--profile", path("replayed.db")}, replayed), 0);
    EXPECT_EQ(figuresOf(replayed), figures);
    EXPECT_EQ(profileDump(path("replayed.db")), profileDump(path("played.db")));
}

INSTANTIATE_TEST_SUITE_P(Runs, Soak, ::testing::Range(0, kRuns));
