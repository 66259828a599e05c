// The executable with profiles that hold more than the game's keys, or that another copy of the
// game has open: the dump stays valid JSON, a recording starts, and a second copy says so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/profile_store.h"
#include "tests/app/app_run_fixture.h"
#include "tests/support/raw_profile_rows.h"

namespace {

using ProfileUse = AppRun;

using test_support::insertRawKey;

TEST_F(ProfileUse, KeysTheGameDoesNotUseAreLeftOutOfTheDumpAndTheRecording) {
    const std::string profile = path("p.db");
    platform::ProfileStore::open(profile)->setInt("OstrelCoins", 4);
    insertRawKey(profile, std::string("Total\xff\xfeKills", 12), 7);
    insertRawKey(profile, "SomeOtherGamesKey", 8);
    const nlohmann::json ours = {{"OstrelCoins", 4}};

    ASSERT_EQ(run({"--dump-profile", "--profile", profile}), 0) << err_;
    EXPECT_EQ(nlohmann::json::parse(out_), ours);

    ASSERT_EQ(run({"--headless", "--frames", "20", "--record", path("run.rec"), "--profile", profile}), 0) << err_;
    std::ifstream recording(path("run.rec"));
    std::string header;
    ASSERT_TRUE(std::getline(recording, header));
    EXPECT_EQ(nlohmann::json::parse(header)["profile"], ours);

    // Both keys are still in the file.
    platform::ProfileDatabase::OpenResult file = platform::ProfileDatabase::inspect(profile);
    EXPECT_EQ(file.values.count(std::string("Total\xff\xfeKills", 12)), 1u);
    EXPECT_EQ(file.values.count("SomeOtherGamesKey"), 1u);
}

TEST_F(ProfileUse, ASecondHeadlessCopyOnTheProfileStopsWithOneLine) {
    const std::string profile = path("p.db");
    auto first = platform::ProfileStore::open(profile);
    first->setInt("OstrelCoins", 2);

    EXPECT_EQ(run({"--headless", "--frames", "5", "--profile", profile}), 2);
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    EXPECT_NE(err_.find(profile + " is in use by another copy of the game"), std::string::npos) << err_;

    // Reading it is fine while the other copy plays.
    ASSERT_EQ(run({"--dump-profile", "--profile", profile}), 0) << err_;
    EXPECT_EQ(nlohmann::json::parse(out_), nlohmann::json({{"OstrelCoins", 2}}));
    first.reset();
    EXPECT_EQ(run({"--headless", "--frames", "5", "--profile", profile}), 0) << err_;
}

}  // namespace
