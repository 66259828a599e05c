// The verdict: its line by score or win, the coin award, the career totals added once, the
// unlock sliders with their announcements, and the way back to scene 0.
#include <gtest/gtest.h>

#include <string>

#include "enemy/EnemyControls.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"

namespace keys = frontend::profile_keys;
using screens::VerdictSystemScript;

namespace {

// Meant for the set-up callback that seeds the profile. With all three items already unlocked the
// verdict skips the slider panel and its announcements, so a test reaches the typed line directly.
void unlockAll(platform::Harness& h) {
    h.profile().setInt(keys::kBeardUnlocked, 1);
    h.profile().setInt(keys::kSuitUnlocked, 1);
    h.profile().setInt(keys::kLaserUnlocked, 1);
}

// Raises the master's flag by hand and runs the verdict as a sequence on the master. The sequence
// runs up to its first wait inside this call, so what it does first can be checked before a frame
// is stepped.
void startVerdict(LevelWithPanels& level, bool won) {
    level.master->verdictPanelEnabled = true;
    level.master->startSequence(level.verdict->ProcessVerdict(won));
}

// An empty reference counts as hidden, and so does an active object under an inactive parent.
bool shown(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }

// Taps the announcement, then the item, and waits until the verdict goes on.
bool acknowledgeUnlock(LevelWithPanels& level) {
    VerdictSystemScript& v = *level.verdict;
    // Each wait that runs out returns false instead of asserting, so callers wrap the whole call
    // in ASSERT_TRUE and stop there.
    if (!level.runUntil([&] { return shown(v.UnlockedItemPanel); }, 3000)) return false;
    v.UnlockedItemPanel->getComponent<platform::Button>()->click();
    // The item's button accepts a click only after the panel has been clicked, so the order of the
    // two clicks matters.
    if (!level.runUntil([&] { return v.UnlockedImageButton->interactable && shown(v.UNLOCKED_IMAGE); }, 10)) return false;
    level.harness.step(120);  // the item grows in over 96 steps of 0.02 s
    v.UnlockedImageButton->click();
    return level.runUntil([&] { return !v.pauseVerdictSequence; }, 200);
}

}  // namespace

TEST(Verdict, ChoosesItsLineByScoreOrWin) {
    const struct {
        int score;
        bool won;
        int line;
    } cases[] = {{0, false, 0},     {9999, false, 0},  {10000, false, 1},  {19999, false, 1}, {20000, false, 2},
                 {89999, false, 8}, {90000, false, 9}, {250000, false, 9}, {5000, true, 10},  {0, true, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(VerdictSystemScript::verdictLineFor(c.score, c.won), c.line) << c.score << (c.won ? " won" : " lost");
    }
    const auto& lines = VerdictSystemScript::verdictLines();
    for (const std::string& line : lines) {
        // The quotation marks belong to the stored text, so they are typed out with the rest of
        // the line.
        EXPECT_EQ(line.front(), '"');
        EXPECT_EQ(line.back(), '"');
    }
    EXPECT_EQ(lines[0], "\"Messy... That's another body to clean up... *Sigh*\"");
    EXPECT_EQ(lines[10], "\"I can't believe it...\nNo one is left... The man got the job done... Send the money...\"");
}

struct AwardCase {
    bool won;
    // The score before the bonus for kills and shots; the line and the coins are judged on the sum
    // of both.
    float score;
    int wonCoinsBefore;
    int wonCoinsAfter;
    int goldGun;
    int line;
};

class VerdictAward : public ::testing::TestWithParam<AwardCase> {};

TEST_P(VerdictAward, AwardsCoinsAddsTheTotalsOnceAndTypesTheLineAtOnceWhenAllIsUnlocked) {
    const AwardCase c = GetParam();
    // The callback seeds the profile while the level is being set up, and captures by reference
    // because it needs the case's coin count.
    LevelWithPanels level([&](platform::Harness& h) {
        unlockAll(h);
        h.profile().setInt(keys::kWonOstrelCoins, c.wonCoinsBefore);
        // Totals that start above zero tell adding from overwriting: 10 + 2 must give 12 and 4 + 1
        // must give 5. Headshots are left unseeded to cover a key that starts at nothing.
        h.profile().setInt(keys::kTotalKills, 10);
        h.profile().setInt(keys::kTotalLongShots, 4);
    });
    match::MasterScript& m = *level.master;
    m.score = c.score;
    m.TotalKillsMade = 2;
    m.TotalLongShotsMade = 1;
    m.TotalHeadshotsMade = 1;
    const int bonus = 2 * 25 + 1 * 50;
    startVerdict(level, c.won);
    // No frame has run since the sequence started, so the totals must be stored before its first
    // wait.
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalKills), 12) << "the totals come first";

    VerdictSystemScript& v = *level.verdict;
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    EXPECT_STREQ(v.outcome(), c.won ? "won" : "lost");
    // This text keeps the score without the bonus; the sum appears in TotalScore.
    EXPECT_EQ(v.OldScoreText->text, "S C O R E : " + std::to_string(int(c.score)));
    EXPECT_EQ(v.FinalScore, int(c.score) + bonus);
    EXPECT_EQ(v.TotalScore->text, "Total Score\n" + std::to_string(v.FinalScore));
    EXPECT_EQ(v.Totalkills->text, "K I L L S : ...................................................................... 2");
    EXPECT_EQ(v.Totalexecutions->text, "") << "a count of none is never written";
    EXPECT_EQ(v.VerdictLineNumber, c.line);
    // A lost run adds one coin from 25000 points and otherwise leaves the count alone; the won
    // case adds three and also sets the gold gun key.
    EXPECT_EQ(level.harness.profile().getInt(keys::kWonOstrelCoins), c.wonCoinsAfter);
    EXPECT_EQ(level.harness.profile().getInt(keys::kGoldGun), c.goldGun);
    EXPECT_FALSE(shown(v.UnlockSliderPanel)) << "nothing left to unlock";
    EXPECT_TRUE(shown(v.continueButton->object()));

    const std::string& line = v.VerdictLine[size_t(c.line)];
    // The sequence reports its end before the line is fully typed, so the text needs a wait of its
    // own.
    ASSERT_TRUE(level.runUntil([&] { return v.verdictText->text == line; }, 3000));
    // Extra frames give a second addition time to show: the kills would then read 14 instead of
    // 12.
    level.harness.step(60);
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalKills), 12);
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalLongShots), 5);
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalHeadshots), 1);
}

// The bonus of the run above is 100 points: the scores are chosen so the final score lands on
// the boundary.
INSTANTIATE_TEST_SUITE_P(Boundaries, VerdictAward,
                         ::testing::Values(AwardCase{false, 24900.0f, 0, 1, 0, 2},   // 25000 lost: one coin
                                           AwardCase{false, 24899.0f, 2, 2, 0, 2},   // 24999: left as it was
                                           AwardCase{false, 9899.0f, 0, 0, 0, 0},    // 9999
                                           AwardCase{false, 9900.0f, 0, 0, 0, 1},    // 10000
                                           AwardCase{true, 4900.0f, 0, 3, 1, 10}));  // won at 5000

// The stored 100 plus 50 makes exactly 150, which fills the slider without unlocking; 51 makes 151
// and unlocks. The text stops at 150/150 in both runs.
TEST(Verdict, HundredFiftyHeadShotsFillTheBeardSliderAndTheNextOneUnlocksIt) {
    for (const int runHeadshots : {50, 51}) {
        LevelWithPanels level([](platform::Harness& h) {
            h.profile().setInt(keys::kTotalHeadshots, 100);
            // With the suit and the laser already unlocked, the beard is the one item that can
            // pause this verdict.
            h.profile().setInt(keys::kSuitUnlocked, 1);
            h.profile().setInt(keys::kLaserUnlocked, 1);
        });
        // The old total is taken when the level is set up. The verdict stores the new total before
        // the sliders move, so they could not read their starting point from the profile by then.
        EXPECT_EQ(level.master->oldBeardUnlockSliderValue, 100);
        level.master->TotalHeadshotsMade = runHeadshots;
        startVerdict(level, false);
        VerdictSystemScript& v = *level.verdict;
        ASSERT_TRUE(level.runUntil([&] { return shown(v.UnlockSliderPanel); }));
        EXPECT_EQ(v.BeardUnlockValue->text, "100/150");
        if (runHeadshots == 50) {
            ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
            EXPECT_EQ(v.BeardUnlockValue->text, "150/150");
            EXPECT_FLOAT_EQ(v.BeardUnlockSlider->value(), 150.0f);
            EXPECT_EQ(level.harness.profile().getInt(keys::kBeardUnlocked), 0);
            EXPECT_FALSE(shown(v.UnlockedItemPanel));
        } else {
            ASSERT_TRUE(level.runUntil([&] { return v.pauseVerdictSequence; }));
            EXPECT_EQ(v.Unlocked, 0);
            // The unlock is already stored when the announcement pauses the verdict, before the
            // player has tapped anything.
            EXPECT_EQ(level.harness.profile().getInt(keys::kBeardUnlocked), 1);
            EXPECT_EQ(v.BeardUnlockValue->text, "150/150");
            level.harness.step(200);
            EXPECT_FALSE(v.ended()) << "the verdict waits for the unlock to be seen";
            ASSERT_TRUE(acknowledgeUnlock(level));
            ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
        }
        // The line waits for the slider panel's own continue.
        EXPECT_TRUE(v.continueFromSliderSystemButton->interactable);
        EXPECT_TRUE(v.verdictText->text.empty());
        v.continueFromSliderSystemButton->click();
        EXPECT_TRUE(shown(v.continueButton->object()));
        EXPECT_FALSE(shown(v.UnlockSliderPanel));
        EXPECT_TRUE(level.runUntil([&] { return v.verdictText->text == v.VerdictLine[0]; }, 3000));
    }
}

TEST(Verdict, TwoUnlocksInOneRunAreAnnouncedBeardFirst) {
    LevelWithPanels level([](platform::Harness& h) {
        // Both totals sit exactly on their limits, 150 and 100, so one more shot of each kind
        // unlocks both items.
        h.profile().setInt(keys::kTotalHeadshots, 150);
        h.profile().setInt(keys::kTotalBodyshots, 100);
    });
    level.master->TotalHeadshotsMade = 1;
    level.master->TotalBodyShotsMade = 1;
    startVerdict(level, false);
    VerdictSystemScript& v = *level.verdict;
    ASSERT_TRUE(level.runUntil([&] { return v.pauseVerdictSequence; }));
    EXPECT_EQ(v.Unlocked, 0);
    EXPECT_EQ(level.harness.profile().getInt(keys::kSuitUnlocked), 0);
    EXPECT_EQ(v.SuitAddValue, 0) << "the suit's slider has not started";
    ASSERT_TRUE(acknowledgeUnlock(level));
    // acknowledgeUnlock returned only once the pause had cleared, so this one is a new pause, for
    // the suit.
    ASSERT_TRUE(level.runUntil([&] { return v.pauseVerdictSequence; }));
    EXPECT_EQ(v.Unlocked, 1);
    EXPECT_EQ(level.harness.profile().getInt(keys::kSuitUnlocked), 1);
    EXPECT_EQ(v.SuitUnlockValue->text, "100/100");
    ASSERT_TRUE(acknowledgeUnlock(level));
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    EXPECT_EQ(level.harness.profile().getInt(keys::kLaserUnlocked), 0);
    EXPECT_EQ(v.LaserUnlockValue->text, "0/50");
}

TEST(Verdict, ContinueStoresTheScoreClearsTheLevelAndLoadsSceneZero) {
    LevelWithPanels level([](platform::Harness& h) { unlockAll(h); });
    level.master->score = 1234.0f;
    startVerdict(level, false);
    VerdictSystemScript& v = *level.verdict;
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    // The reference turns empty when the object is destroyed, which lets the test see the removal;
    // it has to be taken before the click.
    platform::Ref<platform::Object> hitman(level.player->object().root());
    v.continueButton->click();
    // A second click before any frame has run must not disturb the first one's result.
    v.continueButton->click();
    EXPECT_FLOAT_EQ(level.harness.profile().getFloat(keys::kScore), 1234.0f);
    level.harness.step(1);
    EXPECT_FALSE(hitman) << "the roots of the rigid bodies go at once";
    EXPECT_EQ(level.harness.engine().activeSceneIndex(), content::kLevelScene) << "a 0.1 s wait in real time first";
    // Nine frames since the click make about 0.15 s at 1/60 s each, past the wait.
    level.harness.step(8);
    EXPECT_EQ(level.harness.engine().activeSceneIndex(), content::kMainMenuScene);
}

TEST(VerdictTotals, AWonRunWhoseLastKillIsALongShotStoresIt) {
    LevelWithPanels level([](platform::Harness& h) { unlockAll(h); });
    match::MasterScript& m = *level.master;
    player::Player1Controls& p = *level.player;
    level.harness.step(10);  // past the hitman's first aim to the right
    m.WAVE_COUNT = 30;
    m.ENEMIES_IN_WAVE = 61;
    // 60 of 61 are down, so the next kill ends the wave.
    m.ENEMIES_KILLED_IN_WAVE = 60;
    m.TotalLongShotsMade = 3;

    // The last gunman of wave 30 stands 12 units away; a head target high above the floor.
    platform::Scene& scene = level.harness.scene();
    const platform::Vec3 from = p.object().position();
    platform::Object& copy = scene.instantiate(*m.StandardEnemy, from + platform::Vec3(12.0f, 0.0f, 0.0f),
                                               platform::eulerToQuat({0.0f, -90.0f, 0.0f}));
    // Kinematic, and with his behaviour switched off below, the gunman stays where the aim expects
    // him; he can still be killed.
    copy.getComponent<platform::Rigidbody>()->setKinematic(true);
    auto& gunman = *copy.getComponent<enemy::EnemyControls>();
    gunman.setEnabled(false);
    const platform::Vec3 at = from + platform::Vec3(11.5f, 7.0f, 0.0f);
    platform::Object& head = scene.createObject("zone Head", &copy);
    head.setTag("Head");
    head.setLayer(15);
    head.setPosition(at);
    head.addComponent<platform::BoxCollider>(platform::Vec3(0.4f)).setTrigger(true);

    // The aim is measured from a point 3 units above the hitman's position: (11.5, 7) less (0, 3)
    // gives 11.5 across and 4 up.
    const platform::Vec3 aim = at - (from + platform::Vec3(0.0f, 3.0f, 0.0f));
    p.aimH = aim.x;
    p.aimV = aim.y;
    level.harness.step(2);
    // The shot is started directly, without going through input.
    p.startSequence(p.FireShotCoRo());
    level.harness.step();
    ASSERT_TRUE(gunman.isdead);
    EXPECT_TRUE(m.verdictPanelEnabled) << "the last kill of wave 30 starts the won verdict";
    EXPECT_EQ(m.TotalLongShotsMade, 4);
    // The profile began without long shots, so 4 proves that the last shot was counted before the
    // verdict added the totals; the other order would store 3.
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalLongShots), 4) << "stored with the career totals";
}
