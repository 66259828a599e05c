// The coin tally after a cleared wave: points, coins by the wave's threshold, the score, the
// reset of the wave counters, the speed-up, continue, and the freeze while it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/TimeManager.h"
#include "screens_fixture.h"

using screens::CurrencyMenuScript;

TEST(CoinTally, ThresholdRisesWithTheWavesAndFivesKeepThePreviousOne) {
    int threshold = 500;
    const int expected[31] = {0,    500,  500,  500,  500,  500,  1000, 1000, 1000, 1000, 1000, 1500, 1500, 1500, 1500, 1500,
                              2000, 2000, 2000, 2000, 2000, 2500, 2500, 2500, 2500, 2500, 3000, 3000, 3000, 3000, 3000};
    for (int wave = 2; wave <= 30; ++wave) {
        threshold = CurrencyMenuScript::coinThreshold(wave, threshold);
        EXPECT_EQ(threshold, expected[wave]) << "coming wave " << wave;
    }
    EXPECT_EQ(CurrencyMenuScript::wavePoints(6, 2, 3, 4, 1), 415);
}

struct TallyCase {
    int clearedWave;
    int kills, headshots, bodyShots, limbShots, executions;
    int points;
    int coinsEarned;
};

class CoinTallyRun : public ::testing::TestWithParam<TallyCase> {};

TEST_P(CoinTallyRun, CountsPointsIntoCoinsAndScoreAndClearsTheWaveCounters) {
    const TallyCase c = GetParam();
    LevelWithPanels level;
    level.master->WAVE_COUNT = c.clearedWave;
    level.harness.step(1);
    // The tallies before this one have left the threshold of the rows above.
    for (int wave = 2; wave <= c.clearedWave; ++wave) {
        level.tally->thresholdCoin = CurrencyMenuScript::coinThreshold(wave, level.tally->thresholdCoin);
    }
    const int coinsBefore = level.master->coins;
    const float scoreBefore = level.master->score;
    level.clearWave(c.kills, c.headshots, c.bodyShots, c.limbShots, c.executions);
    EXPECT_TRUE(level.master->currencyPanelEnabled);
    EXPECT_EQ(level.master->WAVE_COUNT, c.clearedWave + 1);

    ASSERT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }));
    EXPECT_EQ(level.tally->totalCount, c.points);
    EXPECT_EQ(level.master->coins, coinsBefore + c.coinsEarned);
    EXPECT_EQ(level.tally->coinAmount->text, "x " + std::to_string(coinsBefore + c.coinsEarned));
    EXPECT_EQ(level.tally->addUp->text, c.points > 0 ? std::to_string(c.points) : "");
    EXPECT_FLOAT_EQ(level.master->score, scoreBefore + float(c.points));
    EXPECT_EQ(level.master->killsMade + level.master->headshotsMade + level.master->bodyShotsMade + level.master->limbShotsMade +
                  level.master->executionsMade,
              0);
    EXPECT_FALSE(level.tally->speedUpCountButton->object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CoinTallyRun,
                         ::testing::Values(TallyCase{1, 6, 2, 3, 4, 1, 415, 0},    // threshold 500
                                           TallyCase{12, 6, 2, 3, 4, 1, 415, 0},   // threshold 1500
                                           TallyCase{3, 20, 0, 0, 0, 5, 1000, 1},  // more than 500, not more than 1000
                                           TallyCase{3, 0, 0, 0, 1, 10, 1005, 2},  // more than twice 500
                                           TallyCase{1, 20, 0, 0, 0, 0, 500, 0},   // equal to the threshold: none
                                           TallyCase{1, 0, 0, 0, 0, 0, 0, 0}));    // an empty wave still shows continue

TEST(CoinTally, FreezesTheLevelWhileOpen) {
    LevelWithPanels level;
    level.clearWave(3, 0, 0, 0, 0);
    level.harness.step(3);
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 0.000001f);
    EXPECT_TRUE(level.player->lockaim);
    EXPECT_TRUE(level.player->lockmovement);
    EXPECT_FALSE(level.player->fireButton->interactable);
    EXPECT_FALSE(level.player->actionButton->interactable);
}

TEST(CoinTally, ContinuePressedTwiceStartsOneClosing) {
    LevelWithPanels level;
    level.master->coins = 0;  // no coin: continue goes straight to the next wave
    level.clearWave(2, 0, 0, 0, 0);
    ASSERT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }));
    const int wavesBefore = level.master->wavesStarted();
    level.tally->continueButton->click();
    level.tally->continueButton->click();
    level.harness.step(40);
    EXPECT_EQ(level.master->wavesStarted(), wavesBefore + 1);
    EXPECT_FALSE(level.master->currencyPanelEnabled);
    EXPECT_FALSE(level.master->shopPanelEnabled);
    EXPECT_FALSE(level.tally->clicked);
    EXPECT_EQ(level.tally->kills->text, "-");
    // The freeze lifts with the panel.
    level.harness.step(2);
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(level.player->fireButton->interactable);
}

TEST(CoinTally, SpeedUpIsCappedAndResetAtTheNextTally) {
    LevelWithPanels level;
    const int speed = level.tally->oldSpeedCount;
    const int total = level.tally->oldTotalSpeedCount;
    level.clearWave(40, 0, 0, 0, 0);
    level.harness.step(20);
    for (int i = 0; i < 12; ++i) level.tally->speedUpCountButton->click();
    EXPECT_EQ(level.tally->speedCount, CurrencyMenuScript::kMaxSpeedCount);
    EXPECT_EQ(level.tally->totalSpeedCount, CurrencyMenuScript::kMaxSpeedCount);
    // Sped up, the rest of the count takes a handful of frames.
    EXPECT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }, 12));
    level.tally->continueButton->click();  // one coin in the run: on to the shop
    ASSERT_TRUE(level.runUntil([&] { return level.master->shopPanelEnabled; }, 40));
    EXPECT_EQ(level.tally->speedCount, speed);
    EXPECT_EQ(level.tally->totalSpeedCount, total);
}

TEST(CoinTally, PointsAddedWhileACountUpRunsAreKept) {
    // A late kill's count-up (or an execution's) still rising as the tally ends: both the
    // count-up and the tally's points stay in the score.
    LevelWithPanels level;
    match::MasterScript& m = *level.master;
    m.score = 1000.0f;
    m.startSequence(m.AddScore(2000));  // runs 2001 frames, longer than the whole tally
    level.clearWave(2, 2, 0, 0, 0);     // 150 points
    ASSERT_TRUE(level.runUntil([&] { return level.continueShown(level.tally->continueButton); }, 1500));
    EXPECT_LT(m.score, 1000.0f + 2000.0f) << "the count-up is still running";
    level.harness.step(2100);
    EXPECT_FLOAT_EQ(m.score, 1000.0f + 2000.0f + 150.0f);
    EXPECT_EQ(m.scoreText->text, "3150");
}

TEST(CoinTally, TheScoreCountsInPlainWholeNumbersPastAHundredThousand) {
    LevelWithPanels level;
    match::MasterScript& m = *level.master;
    m.score = 99900.0f;
    level.harness.step();
    level.clearWave(8, 0, 0, 0, 0);  // 200 points
    std::vector<std::string> shown;
    ASSERT_TRUE(level.runUntil([&] {
        if (shown.empty() || shown.back() != m.scoreText->text) shown.push_back(m.scoreText->text);
        return level.continueShown(level.tally->continueButton);
    }));
    ASSERT_FALSE(shown.empty());
    for (const std::string& text : shown) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "100000"), shown.end()) << "the count passes 100000";
    EXPECT_EQ(m.scoreText->text, "100100");
    level.harness.step(2);
    EXPECT_EQ(m.scoreText->text, "100100");
}
