// The focus meter's drain and refill in scaled and real time, the focus button while the meter
// refills, action mode and its points, the health bar, death at zero health and GodMode.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/P1PhysicsScript.h"
#include "player_level_fixture.h"

using namespace platform;
using player_test::Level;

namespace {

// The button component sits on the same object as the image the controller links to. Both are
// dereferenced unchecked, so the level must have built its HUD.
Button& focusButton(const player::Player1Controls& p) { return *p.focusButtonImage->object().getComponent<Button>(); }

// Steps until the condition holds (at most `limit` frames); false if it never did.
template <typename Condition>
bool stepUntil(Level& level, Condition done, int limit = 5000) {
    // The condition is tested before each step, so one that already holds costs no frame. The test
    // after the loop covers the last step, which would otherwise go unseen.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        level.step();
    }
    return done();
}

}  // namespace

TEST(PlayerFocus, TheMeterDrainsAndRefillsInItsTimes) {
    struct Case {
        bool longerFocus;
        bool fasterRefocus;
        // The drain is fixed in game time, and focus runs the world at a quarter speed, so the
        // real time is four times as long: 1.5 s / 0.25 = 6 s, and with the longer focus 3 s /
        // 0.25 = 12 s.
        double drainScaled;  // seconds of game time
        double drainReal;    // at a quarter speed
        double refill;       // seconds, at normal speed
    };
    // The two unlocks are independent: the longer focus doubles the drain and leaves the refill at
    // 12 s, while the faster recovery halves the refill and leaves the drain alone.
    const Case cases[] = {
        {false, false, 1.5, 6.0, 12.0},
        {true, false, 3.0, 12.0, 12.0},
        {false, true, 1.5, 6.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "longer " << c.longerFocus << " faster " << c.fasterRefocus);
        // A new level for each case starts with a full meter and normal speed, so no case inherits
        // the one before it.
        Level level;
        player::Player1Controls& p = *level.p;
        p.focusUnlocked = c.longerFocus;
        p.focusRecoverySpeedUnlocked = c.fasterRefocus;
        focusButton(p).click();
        ASSERT_TRUE(p.focusOn);
        const double game0 = level.gameTime();
        const double real0 = level.realTime();
        level.step(2);
        EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 0.25f);
        // The start of the refill marks the end of the drain, so both clocks are read right after
        // this step.
        ASSERT_TRUE(stepUntil(level, [&] { return p.focusRefilling; }));
        EXPECT_FALSE(p.focusOn);
        EXPECT_NEAR(level.gameTime() - game0, c.drainScaled, 0.03);
        EXPECT_NEAR(level.realTime() - real0, c.drainReal, 0.1);

        const double refill0 = level.gameTime();
        ASSERT_TRUE(stepUntil(level, [&] { return !p.focusRefilling; }));
        EXPECT_FLOAT_EQ(p.focusMeter, 1.0f);
        // Game time serves as seconds here because the world is back at normal speed during the
        // refill.
        EXPECT_NEAR(level.gameTime() - refill0, c.refill, 0.05);
        EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 1.0f);
        EXPECT_TRUE(focusButton(p).interactable);
    }
}

TEST(PlayerFocus, TheButtonIsIgnoredWhileTheMeterRefills) {
    Level level;
    player::Player1Controls& p = *level.p;
    focusButton(p).click();
    // The meter must be partly spent, or there would be nothing to refill. Sixty frames are well
    // short of the 6 real seconds a full drain takes.
    level.step(60);
    focusButton(p).click();  // off at part of a meter
    EXPECT_FALSE(p.focusOn);
    // Switching off takes effect on focusOn at once, but the refill and the dead button are
    // checked after the next update.
    level.step();
    EXPECT_TRUE(p.focusRefilling);
    EXPECT_FALSE(focusButton(p).interactable);
    focusButton(p).click();
    p.TurnOnFocus();  // the up swipe's way in is refused too
    level.step();
    EXPECT_FALSE(p.focusOn);
    ASSERT_TRUE(stepUntil(level, [&] { return !p.focusRefilling; }));
    EXPECT_FLOAT_EQ(p.focusMeter, 1.0f);
    focusButton(p).click();
    EXPECT_TRUE(p.focusOn);
}

TEST(PlayerFocus, ActionModeSpendsAPointAndRunsOnFocus) {
    Level level;
    player::Player1Controls& p = *level.p;
    // A single point is given so that spending it leaves none, which the check on the button at
    // the end depends on.
    p.actionPoints = 1;
    p.doactionmode();
    EXPECT_TRUE(p.doActionMode);
    EXPECT_TRUE(p.focusOn);
    EXPECT_EQ(p.actionPoints, 0);
    level.step();
    EXPECT_EQ(p.actionText->text, "");
    // The same call switches the mode off again and takes focus with it. No frame is stepped
    // before the checks, so the button must be updated by the call itself and not by a later
    // update.
    p.doactionmode();
    EXPECT_FALSE(p.doActionMode);
    EXPECT_FALSE(p.focusOn);
    EXPECT_FALSE(p.actionButton->interactable) << "no point left: the button goes dead at once";
}

TEST(PlayerFocus, TheActionPointsShowAsNumerals) {
    Level level;
    // The index is the number of points. The numerals are padded with spaces in front to three
    // characters, so one point is two spaces and an I.
    const char* const expected[] = {"", "  I", " II", "III"};
    for (int points = 0; points <= 3; ++points) {
        level.p->actionPoints = points;
        level.step();
        EXPECT_EQ(level.p->actionText->text, expected[points]);
    }
}

TEST(PlayerFocus, TheHealthBarShowsTheStoredHealthAndTheRedLayerFollows) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.HealthSystem(3.0f);
    level.step();
    // The bar jumps to 10 - 3 = 7 within one update, while the red layer is still on its way down
    // and needs further frames to reach the same value.
    EXPECT_FLOAT_EQ(p.healthSlider->value(), 7.0f);
    EXPECT_GT(p.redHealthSlider->value(), 7.0f);
    level.step(70);
    EXPECT_FLOAT_EQ(p.redHealthSlider->value(), 7.0f);
    EXPECT_FLOAT_EQ(p.healthSlider->value(), 7.0f) << "never one hit below the health";

    p.HealthSystem(2.0f);  // a second hit while the first has settled
    level.step(70);
    EXPECT_FLOAT_EQ(p.healthSlider->value(), 5.0f);
    EXPECT_FLOAT_EQ(p.redHealthSlider->value(), 5.0f);
}

TEST(PlayerFocus, HealthAtOrBelowZeroKills) {
    struct Case {
        float health;
        bool dies;
    };
    // The third case sits just above the limit: 0.001 must count as alive, so health may not be
    // rounded before it is compared with zero.
    for (const Case& c : {Case{0.0f, true}, Case{-2.0f, true}, Case{0.001f, false}}) {
        SCOPED_TRACE(c.health);
        Level level;
        player::Player1Controls& p = *level.p;
        p.Health = c.health;
        level.step();
        EXPECT_EQ(p.isDead, c.dies);
        // The ragdoll is kinematic while he lives and is released by death, so this flag is the
        // opposite of dying, like the fire button's.
        EXPECT_EQ(p.P1Physics->RDKinematic, !c.dies);
        EXPECT_EQ(level.master->verdictPanelEnabled, c.dies);
        EXPECT_EQ(p.verdictOneFrame, c.dies);
        EXPECT_EQ(p.fireButton->interactable, !c.dies);
    }
}

TEST(PlayerFocus, ADeadHitmanFallsAndStopsMovingButKeepsCounting) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.Health = 0.0f;
    level.step(2);
    // Movement is asked for after death on purpose: control must stay at zero even though a
    // direction is set.
    p.Movement = 1.0f;
    level.step(2);
    EXPECT_FLOAT_EQ(p.control, 0.0f);
    EXPECT_FALSE(p.object().getComponent<Animator>()->enabled()) << "the ragdoll takes over from the animation";
    // Without this check an empty list would pass the loop below with nothing tested.
    ASSERT_FALSE(p.P1Physics->ragdollbodies.empty());
    for (const auto& bone : p.P1Physics->ragdollbodies) EXPECT_FALSE(bone->isKinematic());
    p.TurnOnFocus();
    EXPECT_FALSE(p.focusOn) << "no focus for the dead";
}

TEST(PlayerFocus, AHitmanKilledWhileRunningStaysWhereHeFell) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.Movement = 1.0f;
    level.step(10);
    // 0.11 is the running value of control. It is asserted first because a hitman who never ran
    // would pass the rest for the wrong reason.
    ASSERT_FLOAT_EQ(p.control, 0.11f);
    p.Health = 0.0f;
    level.step(2);
    const float x = p.object().position().x;
    level.step(60);
    EXPECT_NEAR(p.object().position().x, x, 0.05f) << "the body (and the camera on it) does not run on without him";
}

TEST(PlayerFocus, GodModeKeepsHealthAtTen) {
    // The switch goes in through the settings, handed to the level as it is built, rather than
    // being set on the controller afterwards.
    Level level([](Settings& s) { s.set("development", "GodMode", true); });
    player::Player1Controls& p = *level.p;
    p.HealthSystem(3.0f);
    level.step();
    EXPECT_FLOAT_EQ(p.Health, 10.0f);
    EXPECT_FALSE(p.isDead);
    // Only a hit that takes all of it between two updates kills.
    p.HealthSystem(10.0f);
    // Death is decided before GodMode refills the health in the same update. The hit takes 10 to
    // 0, the update marks him dead and then restores 10, so he ends up dead with full health. The
    // earlier hit left 7, above zero, and was simply refilled.
    level.step();
    EXPECT_TRUE(p.isDead);
    EXPECT_FLOAT_EQ(p.Health, 10.0f);
}
