// The score: its count-up, the rounding on screen, the pop-ups at a hit, and the awards raised
// by the hitman's shots in the real level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/EnemyControls.h"
#include "level_fixture.h"
#include "match/physics_layers.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"

using namespace platform;
using match_test::Level;

namespace {

// The pop-ups alive are the children of the score canvas, so the list's size is their number. It
// is taken at the call: ask again after a step, because a pop-up that has ended is no longer in
// it.
std::vector<Object*> popUps(const Level& level) { return level.master->FlyScoreCanvas->children(); }

Text& textOf(Object& popUp) { return *popUp.getComponent<Text>(); }

// The text a pop-up must show, sign included: 15 gives "+15".
std::string plus(int amount) {
    std::string text = "+";
    text += std::to_string(amount);
    return text;
}

// A gunman of the level's template standing still at x, with a small tagged target high above
// the floor, where nothing else stands in the shot's way.
struct Target {
    enemy::EnemyControls* gunman = nullptr;
    Vec3 at{0.0f};
};

// Copies the level's gunman and hangs a box with the given tag on him. The tag is what the award
// tests vary, and the box is his child so that a hit on it counts as a hit on him.
Target standGunman(Level& level, float x, const std::string& tag) {
    Scene& scene = level.harness.scene();
    Object& copy = scene.instantiate(*level.master->StandardEnemy, Vec3(x, 0.0f, 0.0f), eulerToQuat({0.0f, 90.0f, 0.0f}));
    // Kinematic, so gravity and pushes leave him where he was put.
    copy.getComponent<Rigidbody>()->setKinematic(true);
    Target t;
    t.gunman = copy.getComponent<enemy::EnemyControls>();
    t.gunman->setEnabled(false);  // neither walks nor fires
    // Half a unit to the left of him at height 7: a gunman at x 5 has his target at (4.5, 7, 0).
    t.at = Vec3(x - 0.5f, 7.0f, 0.0f);
    Object& box = scene.createObject("zone " + tag, &copy);
    box.setTag(tag);
    box.setLayer(match::kLayerEnemyParts);
    box.setPosition(t.at);
    box.addComponent<BoxCollider>(Vec3(0.4f, 0.4f, 0.4f)).setTrigger(true);
    return t;
}

// Aims along the line from a point 3 units above the hitman's position to the target, then starts
// the shot sequence directly instead of through a key. With the hitman at the origin, a target at
// (4.5, 7, 0) gives an aim of (4.5, 4).
void shootAt(Level& level, const Vec3& target) {
    const Vec3 dir = target - (level.p->object().position() + Vec3(0.0f, 3.0f, 0.0f));
    level.p->aimH = dir.x;
    level.p->aimV = dir.y;
    // The new aim gets two frames to take effect before the shot is fired.
    level.step(2);
    level.p->startSequence(level.p->FireShotCoRo());
    level.step();
}

}  // namespace

TEST(Score, ACountUpRisesOnePointPerFrameFromItsBaseAndEnds) {
    for (int amount : {0, 1, 10}) {
        SCOPED_TRACE(amount);
        Level level;
        match::MasterScript& m = *level.master;
        m.score = 40.0f;
        m.startSequence(m.AddScore(amount));
        // startSequence runs the sequence up to its first wait inside the call, so this holds
        // before any frame has passed.
        EXPECT_EQ(m.score, 40.0f) << "the first step sets the score to its own base";
        for (int k = 1; k <= amount; ++k) {
            level.step();
            EXPECT_EQ(m.score, 40.0f + float(k));
        }
        level.step();  // amount + 1 frames in all: the count-up has ended
        // A foreign value shows up a late write: a count-up still running would put a number from
        // 40 upwards back in its place.
        m.score = 7.0f;
        level.step(3);
        EXPECT_EQ(m.score, 7.0f) << "an ended count-up writes nothing more";
    }
}

// Both count-ups read the base 20 when they start, and each writes that base plus its own count.
// They write the same values up to 120, then the longer goes on alone to 20 + 150 = 170, not 270.
TEST(Score, TwoAwardsInOneFrameShareTheBaseAndRiseByTheLarger) {
    Level level;
    match::MasterScript& m = *level.master;
    m.score = 20.0f;
    m.startSequence(m.AddScore(100));
    m.startSequence(m.AddScore(150));
    level.step(200);
    EXPECT_EQ(m.score, 170.0f);
    EXPECT_EQ(m.scoreText->text, "170");
}

// Rounding up changes the score itself and not only its text: 12.2 becomes 13 in both.
TEST(Score, TheScoreShowsRoundedUpAsAWholeNumber) {
    Level level;
    level.master->score = 12.2f;
    level.step();
    EXPECT_EQ(level.master->score, 13.0f);
    EXPECT_EQ(level.master->scoreText->text, "13");
}

TEST(ScorePopUp, ShowsPlusAndTheAmountRisesFadesAndGoesAfterAHundredFrames) {
    Level level;
    match::MasterScript& m = *level.master;
    const Vec3 at(2.0f, 1.5f, -1.0f);
    m.startSequence(m.SpawnFlyingScore(15, at));
    ASSERT_EQ(popUps(level).size(), 1u);
    Object& popUp = *popUps(level)[0];
    EXPECT_EQ(textOf(popUp).text, "+15");
    EXPECT_LT(glm::distance(popUp.position(), at), 1e-4f);
    EXPECT_EQ(popUp.localScale(), Vec3(-1.0f, 1.0f, 1.0f));
    // Mirrored, on a canvas turned to the camera: the text still runs left to right on screen.
    const Mat4 toWorld = popUp.localToWorld();
    // The first column is the text's own x axis in the world. The scale of -1 and the turned
    // canvas cancel out, so it points to positive x.
    EXPECT_GT(toWorld[0].x, 0.0f);
    EXPECT_GT(toWorld[1].y, 0.0f);
    EXPECT_EQ(textOf(popUp).color, Vec4(100.0f, 100.0f, 100.0f, 1.0f));

    // Step i takes i / 700 from the alpha, so after n steps 1 - n(n + 1) / 1400 is left: about
    // 0.05 after 36 steps and just below zero after 37.
    float a = 1.0f;
    for (int i = 1; i <= 99; ++i) {
        level.step();
        a -= float(i) / 700.0f;
        // This has to come before the pop-up is read: the reference is good only while the pop-up
        // is alive.
        ASSERT_EQ(popUps(level).size(), 1u) << "frame " << i;
        EXPECT_NEAR(popUp.position().y, at.y + float(i) / 100.0f, 1e-4f);
        EXPECT_NEAR(textOf(popUp).color.a, a, 1e-4f);
        // The stored alpha runs on below zero, to about -6 after 99 steps. Only the drawn colour
        // is held to 0..1.
        EXPECT_EQ(textOf(popUp).drawnColor().a, clamp01(a)) << "invisible from the 37th step on";
    }
    EXPECT_LT(textOf(popUp).drawnColor().a, 1e-6f);
    level.step();
    EXPECT_TRUE(popUps(level).empty());
}

TEST(ScorePopUp, EachPopUpIsItsOwnCopyAndZeroShowsPlusZero) {
    Level level;
    match::MasterScript& m = *level.master;
    m.startSequence(m.SpawnFlyingScore(0, Vec3(-3.0f, 1.0f, -1.0f)));
    // Ten steps lift the first pop-up by 10 / 100, from 1.0 to 1.1, and fade it by 55 / 700, while
    // the second is still at its start.
    level.step(10);
    m.startSequence(m.SpawnFlyingScore(50, Vec3(4.0f, 2.0f, -1.0f)));
    ASSERT_EQ(popUps(level).size(), 2u);
    Object& first = *popUps(level)[0];
    Object& second = *popUps(level)[1];
    EXPECT_EQ(textOf(first).text, "+0");
    EXPECT_EQ(textOf(second).text, "+50");
    EXPECT_NEAR(first.position().y, 1.1f, 1e-4f);
    EXPECT_NEAR(second.position().y, 2.0f, 1e-4f);
    EXPECT_LT(textOf(first).color.a, textOf(second).color.a);
    EXPECT_TRUE(m.flyingScore->isTemplate()) << "the template itself never shows";
}

TEST(ScoreAwards, ShotsRaiseTheScoreWithAPopUpInFrontOfTheHitOnlyWithPopUpsOn) {
    struct Case {
        const char* tag;
        bool popUps;
        int award;
    };
    const Case cases[] = {
        {"Chest", true, 15}, {"Chest", false, 15}, {"LeftUpperarm", true, 5}, {"Head", true, 50}, {"Head", false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.popUps ? " with pop-ups" : " without"));
        Level level;
        match::MasterScript& m = *level.master;
        m.scorePopUps = c.popUps;
        const Target t = standGunman(level, 5.0f, c.tag);
        shootAt(level, t.at);
        // Makes sure the shot landed before anything is said about its award.
        ASSERT_EQ(level.p->enemyWeHit.get(), &t.gunman->object());
        if (c.popUps) {
            ASSERT_EQ(popUps(level).size(), 1u);
            Object& popUp = *popUps(level)[0];
            EXPECT_EQ(textOf(popUp).text, plus(c.award));
            // The box reaches 0.2 to either side of its centre, so a hit anywhere on it stays
            // within the tolerance of 0.25.
            EXPECT_NEAR(popUp.position().x, t.at.x, 0.25f);
            EXPECT_NEAR(popUp.position().z, -1.0f, 0.25f) << "a unit in front of the struck point";
        } else {
            EXPECT_TRUE(popUps(level).empty());
        }
        // The count-up adds one point a frame, so it needs as many frames as the award has points.
        // The two more let it end.
        level.step(c.award + 2);
        EXPECT_EQ(m.score, float(c.award)) << "the score rises all the same";
    }
}

TEST(ScoreAwards, ADeadGunmanIsWorthNothing) {
    Level level;
    level.master->scorePopUps = true;
    Target t = standGunman(level, 5.0f, "Chest");
    t.gunman->isdead = true;
    shootAt(level, t.at);
    // The shot did strike him, so the zero below comes from his being dead and not from a miss.
    ASSERT_EQ(level.p->enemyWeHit.get(), &t.gunman->object());
    // Longer than the 15 frames a chest award would take to count up.
    level.step(20);
    EXPECT_EQ(level.master->score, 0.0f);
    EXPECT_TRUE(popUps(level).empty());
}

// At x 12 the gunman stands far enough away for a long shot, unlike those at x 5 above. The kill
// and the headshot are still counted.
TEST(ScoreAwards, ALongShotCountsOnlyInTheRunTotal) {
    Level level;
    match::MasterScript& m = *level.master;
    const Target t = standGunman(level, 12.0f, "Head");
    shootAt(level, t.at);
    ASSERT_TRUE(t.gunman->isdead);
    EXPECT_EQ(m.TotalLongShotsMade, 1);
    EXPECT_EQ(m.killsMade, 1);
    EXPECT_EQ(m.headshotsMade, 1);
    EXPECT_EQ(m.bodyShotsMade + m.limbShotsMade + m.executionsMade, 0) << "no wave counter takes the long shot";
}

// Choices 1, 2 and 3 stand for pop-ups of 100, 150 and 200 points. The flag for the shot is up for
// a single frame, and the choice is back at 0 after it, so one shot gives one pop-up.
TEST(ScoreAwards, TheExecutionShotShowsThePopUpItWasGiven) {
    for (int choice : {1, 2, 3}) {
        SCOPED_TRACE(choice);
        Level level;
        level.master->scorePopUps = true;  // execution pop-ups show only with pop-ups on
        player::Player1Controls& p = *level.p;
        p.doScorePopMelee = choice;
        p.pistolhit.point = Vec3(1.0f, 1.5f, 0.0f);
        p.meleeshot = true;
        level.step();
        p.meleeshot = false;
        EXPECT_EQ(p.doScorePopMelee, 0);
        ASSERT_EQ(popUps(level).size(), 1u);
        Object& popUp = *popUps(level)[0];
        EXPECT_EQ(textOf(popUp).text, plus(std::array{100, 150, 200}[size_t(choice - 1)]));
        // The hit was set at z 0, and the pop-up stands one unit in front of it.
        EXPECT_NEAR(popUp.position().z, -1.0f, 1e-4f);
    }
}
