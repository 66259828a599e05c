// A campaign of SIGKILLs at random moments while verdicts store their career totals: after every
// kill the six totals hold the same number of whole runs, never a run half counted. A saturated
// total stops at the largest value instead of wrapping.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>

#include "frontend/profile_keys.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "screens_fixture.h"
#include "tests/support/temp_dir.h"

namespace keys = frontend::profile_keys;

namespace {

// What one run adds to each total, in the order of the verdict's six keys: all different, so a
// torn write shows as totals that are not the same multiple of these.
constexpr std::pair<const char*, int> kRun[] = {
    {keys::kTotalKills, 1},     {keys::kTotalHeadshots, 2},  {keys::kTotalBodyshots, 3},
    {keys::kTotalLimbshots, 4}, {keys::kTotalExecutions, 5}, {keys::kTotalLongShots, 6},
};

std::string campaignProfile;  // the profile every verdict of the campaign shares

platform::HarnessOptions onCampaignProfile(platform::HarnessOptions options) {
    options.profilePath = campaignProfile;
    return options;
}

void giveTheRun(match::MasterScript& m) {
    m.TotalKillsMade = kRun[0].second;
    m.TotalHeadshotsMade = kRun[1].second;
    m.TotalBodyShotsMade = kRun[2].second;
    m.TotalLimbShotsMade = kRun[3].second;
    m.TotalExecutionsMade = kRun[4].second;
    m.TotalLongShotsMade = kRun[5].second;
}

// Runs in the child: the real level, a verdict started every frame, until it is killed.
[[noreturn]] void verdictsUntilKilled(int readyFd) {
    platform::setLogToStderr(false);
    LevelWithPanels level(
        [](platform::Harness& h) {
            h.profile().setInt(keys::kBeardUnlocked, 1);
            h.profile().setInt(keys::kSuitUnlocked, 1);
            h.profile().setInt(keys::kLaserUnlocked, 1);
        },
        onCampaignProfile);
    if (level.harness.profile().inUseElsewhere() || !level.harness.profile().isPersistent()) _exit(4);
    giveTheRun(*level.master);
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    for (;;) {
        level.master->startSequence(level.verdict->ProcessVerdict(false));
        level.harness.step(1);
    }
}

int campaignKills() {
    const char* text = std::getenv("OSTREL_VERDICT_KILLS");
    const int kills = text != nullptr ? std::atoi(text) : 0;
    return kills > 0 ? kills : 40;
}

TEST(VerdictKills, NoKillTearsTheCareerTotals) {
    test_support::TempDir dir;
    campaignProfile = dir.file("profile.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int kills = campaignKills();
    int torn = 0;
    int64_t runs = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            verdictsUntilKilled(fds[1]);
        }
        close(fds[1]);
        char ready = 0;
        pollfd fd{fds[0], POLLIN, 0};
        ASSERT_GT(poll(&fd, 1, 120000), 0) << "the level never stood";
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the child ended before its first verdict";
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

        auto store = platform::ProfileStore::open(campaignProfile);
        ASSERT_TRUE(store->isPersistent());
        const int32_t whole = store->getInt(kRun[0].first);
        bool wholeRuns = true;
        for (const auto& [key, perRun] : kRun) wholeRuns = wholeRuns && store->getInt(key) == whole * perRun;
        if (!wholeRuns) ++torn;
        EXPECT_GE(whole, runs) << "totals went back";
        runs = whole;
    }
    std::printf("verdict kill campaign: %d kills, %lld verdicts counted, torn groups: %d\n", kills, static_cast<long long>(runs),
                torn);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(runs, 0) << "no verdict ever stored its totals";
}

TEST(VerdictKills, CareerTotalsStopAtTheLargestValueInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    LevelWithPanels level([](platform::Harness& h) {
        h.profile().setInt(keys::kTotalKills, kMax - 1);
        h.profile().setInt(keys::kTotalHeadshots, kMax);
        h.profile().setInt(keys::kTotalBodyshots, kMin);  // a file holding a negative total
        h.profile().setInt(keys::kTotalLimbshots, 5);
    });
    match::MasterScript& m = *level.master;
    m.TotalKillsMade = 5;
    m.TotalHeadshotsMade = kMax;
    m.TotalBodyShotsMade = 3;
    m.TotalLimbShotsMade = 2;
    level.master->verdictPanelEnabled = true;
    level.master->startSequence(level.verdict->ProcessVerdict(false));
    platform::ProfileStore& profile = level.harness.profile();
    EXPECT_EQ(profile.getInt(keys::kTotalKills), kMax);
    EXPECT_EQ(profile.getInt(keys::kTotalHeadshots), kMax);
    EXPECT_EQ(profile.getInt(keys::kTotalBodyshots), kMin + 3);
    EXPECT_EQ(profile.getInt(keys::kTotalLimbshots), 7);
}

}  // namespace
