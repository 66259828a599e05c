// The soak: ten seeded headless runs of the executable by the built-in player, half of them with
// GodMode, each recorded. At every frame the run's counters stay within their bounds and the
// scene does not grow from wave to wave; then each recording is replayed and must give the same
// summary and the same profile. The runs stop at a wave (or a frame count) so the sanitizer suite
// stays within minutes; the whole thirty waves are the whole-run benchmark's and the autoplay
// test's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "tests/app/app_run_fixture.h"
#include "tests/app/run_checks.h"

namespace {

constexpr int kRuns = 10;
constexpr const char* kUntil = "wave:8";
constexpr const char* kFrameCap = "20000";

class Soak : public AppRun, public ::testing::WithParamInterface<int> {
protected:
    // The shipped settings with GodMode switched on.
    std::string godModeSettings() const {
        std::ifstream shipped(std::string(OSTREL_ASSET_DIR) + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(shipped);
        settings["development"]["GodMode"] = true;
        std::ofstream(path("god.json")) << settings.dump(2);
        return path("god.json");
    }

    std::string profileDump(const std::string& profile) {
        EXPECT_EQ(run({"--dump-profile", "--profile", profile}), 0) << err_;
        return out_;
    }
};

}  // namespace

TEST_P(Soak, ARecordedRunKeepsItsBoundsAndReplaysExactly) {
    const int index = GetParam();
    const bool godMode = index % 2 == 1;
    const std::string seed = std::to_string(100 + index);
    SCOPED_TRACE("seed " + seed + (godMode ? " with GodMode" : ""));

    std::vector<std::string> args = {"--headless",    "--autoplay", "--seed",         seed,        "--until",
                                     kUntil,          "--frames",   kFrameCap,        "--summary", "--record",
                                     path("run.rec"), "--profile",  path("played.db")};
    if (godMode) {
        args.push_back("--settings");
        args.push_back(godModeSettings());
    }
    RunChecks checks;
    auto checkEveryFrame = [&checks](platform::Engine& engine) {
        engine.setAfterFrame([&checks, &engine] { checks.afterFrame(engine); });
    };
    ASSERT_EQ(run(args, checkEveryFrame), 0) << err_;
    EXPECT_EQ(err_, "");
    const std::string played = out_;
    EXPECT_TRUE(checks.faults().empty()) << ::testing::PrintToString(checks.faults());
    const nlohmann::json figures = summaryWithoutTimings(played);
    // The player got somewhere: into the level and through at least the first wave.
    EXPECT_EQ(figures["scene"], 1) << played;
    EXPECT_GE(figures["kills"].get<int>(), 3) << played;
    if (godMode) {
        EXPECT_EQ(figures["verdict"], "none") << played;
    }

    ASSERT_EQ(run({"--replay", path("run.rec"), "--summary", "--profile", path("replayed.db")}), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), figures);
    EXPECT_EQ(profileDump(path("replayed.db")), profileDump(path("played.db")));
}

INSTANTIATE_TEST_SUITE_P(Runs, Soak, ::testing::Range(0, kRuns));
