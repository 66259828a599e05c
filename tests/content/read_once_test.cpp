/*
 * Drives a ReadOnce with a reader that counts its own calls, so a fresh read can be told from a
 * remembered one as names are fetched ahead, fetched on demand, settled and at last cleared.
 */
#include "content/read_once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

TEST(ReadOnce, ReadsEachNameOnceWhetherAheadOrInPlaceAndTellsTheFirstAsker) {
    // Atomic because reads asked for ahead may run beside the test's own thread.
    std::atomic<int> reads{0};
    content::ReadOnce<std::string> files([&](const std::string& name) {
        ++reads;
        return "read " + name;
    });
    files.ahead({"hud", "shop"});
    files.ahead({"hud"});  // already under way: not read again
    auto [hud, first] = files.get("hud");
    EXPECT_EQ(hud, "read hud");
    EXPECT_TRUE(first);
    EXPECT_FALSE(files.get("hud").second) << "a fault in it is reported by the first asker only";
    EXPECT_EQ(files.get("pause").first, "read pause") << "not asked ahead: read where it is asked for";
    EXPECT_EQ(files.get("shop").first, "read shop");
    // One each for hud, shop and pause, though hud was asked for four times.
    EXPECT_EQ(reads.load(), 3);

    files.ahead({"verdict"});
    content::settleReadsAhead();  // its reader has ended; what it read stays
    EXPECT_EQ(files.get("verdict").first, "read verdict");
    EXPECT_EQ(reads.load(), 4);

    files.clear();
    EXPECT_TRUE(files.get("hud").second) << "read afresh once forgotten";
    EXPECT_EQ(reads.load(), 5);
}

}  // namespace
