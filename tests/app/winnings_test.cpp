// The executable in process on a profile as a won run leaves it: by the time `--until menu`
// stops (the menu idle after its splash), the won coins are in the balance and nothing waits to
// be credited; a second start credits nothing more.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/profile_store.h"
#include "tests/app/app_run_fixture.h"

namespace {

using Winnings = AppRun;

TEST_F(Winnings, UntilMenuAfterAWonRunLeavesThreeMoreCoinsAndNothingWaiting) {
    {
        auto store = platform::ProfileStore::open(path("p.db"));
        store->setInt("OstrelCoins", 2);
        // What the won verdict writes.
        store->setInt("WonOstrelCoins", 3);
        store->setInt("GoldGun", 1);
    }
    for (int coins : {5, 5}) {
        ASSERT_EQ(run({"--headless", "--until", "menu", "--frames", "600", "--summary", "--profile", path("p.db")}), 0) << err_;
        EXPECT_LT(nlohmann::json::parse(out_)["frames"].get<int>(), 600) << "the menu came to rest";
        ASSERT_EQ(run({"--dump-profile", "--profile", path("p.db")}), 0) << err_;
        const nlohmann::json profile = nlohmann::json::parse(out_);
        EXPECT_EQ(profile["OstrelCoins"], coins);
        EXPECT_EQ(profile["WonOstrelCoins"], 0);
    }
}

}  // namespace
