// The executable end to end, in process: a headless run's summary, the profile dump, and bad
// input that must end with one line and status 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "tests/app/app_run_fixture.h"
#include "platform/core/log.h"
#include "platform/store/profile_store.h"

namespace fs = std::filesystem;

namespace {

using GameApp = AppRun;

}  // namespace

TEST_F(GameApp, HeadlessRunPrintsOneSummaryLine) {
    ASSERT_EQ(run({"--headless", "--frames", "120", "--seed", "3", "--summary", "--profile", path("p.db")}), 0) << err_;
    ASSERT_EQ(std::count(out_.begin(), out_.end(), '\n'), 1);
    nlohmann::json summary = nlohmann::json::parse(out_);
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["scene"], 0);
    EXPECT_TRUE(summary["sim_ms_p50"].is_number());
    EXPECT_TRUE(summary["sim_ms_p99"].is_number());
}

TEST_F(GameApp, DumpsTheProfileAsOneJsonObject) {
    {
        auto store = platform::ProfileStore::open(path("p.db"));
        store->setInt("OstrelCoins", 4);
        store->setFloat("HighScore", 1250.5f);
    }
    ASSERT_EQ(run({"--dump-profile", "--profile", path("p.db")}), 0) << err_;
    nlohmann::json profile = nlohmann::json::parse(out_);
    EXPECT_EQ(profile["OstrelCoins"], 4);
    EXPECT_FLOAT_EQ(profile["HighScore"].get<float>(), 1250.5f);
}

TEST_F(GameApp, BadInputEndsWithOneLineAndStatusTwo) {
    std::ofstream(path("broken.json")) << "{ \"development\": ";
    std::ofstream(path("unknown.json")) << "{ \"nosuchsection\": {} }";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames"},
        {{"--headless", "--settings", path("missing.json")}, "missing.json"},
        {{"--headless", "--settings", path("broken.json")}, "broken.json"},
        {{"--headless", "--settings", path("unknown.json")}, "nosuchsection"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 2);
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find(c.mentions), std::string::npos) << err_;
    }
}

TEST_F(GameApp, UntilStopsAtItsEventAndTheSummaryTellsTheRun) {
    ASSERT_EQ(run({"--headless", "--scene", "1", "--until", "wave:1", "--frames", "600", "--summary", "--profile",
                   path("p.db")}),
              0)
        << err_;
    nlohmann::json summary = nlohmann::json::parse(out_);
    EXPECT_EQ(summary["frames"], 1) << "wave 1 begins in the level's first frame";
    EXPECT_EQ(summary["scene_name"], "Level");
    EXPECT_EQ(summary["wave"], 1);
    EXPECT_EQ(summary["verdict"], "none");
    for (const char* field : {"enemies_placed", "score", "kills", "headshots", "bodyshots", "limbshots", "executions",
                              "longshots", "player_hits", "health", "coins"}) {
        EXPECT_TRUE(summary.contains(field)) << field;
    }

    // Waiting for a wave that never comes ends at the frame limit.
    ASSERT_EQ(run({"--headless", "--scene", "1", "--until", "wave:2", "--frames", "90", "--summary", "--profile",
                   path("p.db")}),
              0);
    EXPECT_EQ(nlohmann::json::parse(out_)["frames"], 90);
}
