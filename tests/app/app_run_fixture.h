#pragma once
// The executable run in process, in a temporary folder that stands in for the player's own
// (data, config, profiles): each test starts clean, sees the run's output and error lines, and
// leaves nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/core/log.h"

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        dir_ = std::filesystem::temp_directory_path() / ("ostrel-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        platform::setLogToStderr(false);
    }
    void TearDown() override {
        platform::setLogToStderr(true);
        platform::setLogFile("");
        std::filesystem::remove_all(dir_);
    }

    // `ready` is called once the engine stands, before the first frame (a test's input goes in
    // there).
    int run(const std::vector<std::string>& args, const app::EngineReadyHook& ready = {}) {
        out_.clear();
        err_.clear();
        return app::runGame(args, out_, err_, ready);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    std::string out_;
    std::string err_;
};

// A `--summary` line without the measured frame costs, which differ from run to run: what is left
// must be the same for a run and its replay.
inline nlohmann::json summaryWithoutTimings(const std::string& summaryLine) {
    nlohmann::json summary = nlohmann::json::parse(summaryLine);
    summary.erase("sim_ms_p50");
    summary.erase("sim_ms_p99");
    return summary;
}
