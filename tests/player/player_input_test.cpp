// Swipes on the right half of the screen, the early exits of the touch poll, the arrow keys,
// the joystick aim, the walk button and the key and pad gestures.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy/EnemyControls.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "player/GestureKeys.h"
#include "player_level_fixture.h"

using namespace platform;
using player_test::Level;

namespace {

// The same id must be used for putting the finger down and lifting it, since it is what ties the
// two events into one touch.
constexpr int64_t kFinger = 1;

// The order of the fields matters: flagsOf and the case table fill them by position, as right,
// left, long right, long left, up, down. An empty pair of braces means no flag at all.
struct Flags {
    bool right = false, left = false, longRight = false, longLeft = false, up = false, down = false;
};

Flags flagsOf(const player::Player1Controls& p) {
    return {p.swipedRight, p.swipedLeft, p.longSwipedRight, p.longSwipedLeft, p.swipedUp, p.swipedDown};
}

// Puts a finger down at `from` (pixels), holds it, and lifts it at `to` in the frame this
// returns after; the flags are those of the lifting frame.
void swipe(Level& level, Vec2 from, Vec2 to, int heldFrames = 2) {
    level.inject(ScriptedInput{}.touchDown(kFinger, from));
    // The first of these steps delivers the touch itself, so the finger is down for heldFrames + 1
    // updates before the lifting frame.
    level.step(1 + heldFrames);
    level.inject(ScriptedInput{}.touchUp(kFinger, to));
    level.step();
}

// Both parts of delta are measured in screen widths, the vertical one too, so an upward 0.05 is a
// twentieth of the width and not of the height.
struct SwipeCase {
    const char* name;
    float startX;  // screen widths
    Vec2 delta;    // screen widths
    int heldFrames;
    Flags expected;
    float movement;
    bool sprint;
};

}  // namespace

TEST(PlayerInput, SwipesAreClassifiedByLengthDirectionTimeAndSide) {
    // The cases close in on the limits from both sides: 0.039 and 0.041 around the shortest swipe,
    // 0.149 and 0.151 around the change from walk to sprint, 72 and 76 held frames around 1.25 s.
    // Long left swipes start further right so that they also end in the right half: 0.9 - 0.151 =
    // 0.749, whereas a start at 0.6 would end at 0.449.
    const SwipeCase cases[] = {
        {"short right walks", 0.6f, {0.05f, 0.0f}, 2, {true, false, false, false, false, false}, 0.7f, false},
        {"short left walks", 0.6f, {-0.05f, 0.0f}, 2, {false, true, false, false, false, false}, -0.7f, false},
        {"just above the shortest swipe", 0.6f, {0.041f, 0.0f}, 2, {true, false, false, false, false, false}, 0.7f, false},
        {"just below the shortest swipe", 0.6f, {0.039f, 0.0f}, 2, {}, 0.0f, false},
        {"just under the long limit walks", 0.6f, {0.149f, 0.0f}, 2, {true, false, false, false, false, false}, 0.7f, false},
        {"just over the long limit sprints", 0.6f, {0.151f, 0.0f}, 2, {false, false, true, false, false, false}, 1.0f, true},
        {"just under the long limit to the left",
         0.9f,
         {-0.149f, 0.0f},
         2,
         {false, true, false, false, false, false},
         -0.7f,
         false},
        {"just over the long limit to the left",
         0.9f,
         {-0.151f, 0.0f},
         2,
         {false, false, false, true, false, false},
         -1.0f,
         true},
        {"long right sprints", 0.6f, {0.2f, 0.0f}, 2, {false, false, true, false, false, false}, 1.0f, true},
        {"long left sprints", 0.8f, {-0.2f, 0.0f}, 2, {false, false, false, true, false, false}, -1.0f, true},
        {"up", 0.6f, {0.01f, 0.05f}, 2, {false, false, false, false, true, false}, 0.0f, false},
        {"down", 0.6f, {0.0f, -0.05f}, 2, {false, false, false, false, false, true}, 0.0f, false},
        {"held just under 1.25 s", 0.6f, {0.05f, 0.0f}, 72, {true, false, false, false, false, false}, 0.7f, false},
        {"held over 1.25 s", 0.6f, {0.05f, 0.0f}, 76, {}, 0.0f, false},
        {"on the left half", 0.1f, {0.05f, 0.0f}, 2, {}, 0.0f, false},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Movement and sprint stay set after a swipe, so each case needs a level of its own.
        Level level;
        const float w = level.width();
        const Vec2 from(c.startX * w, 300.0f);
        swipe(level, from, from + c.delta * w, c.heldFrames);
        const Flags f = flagsOf(*level.p);
        EXPECT_EQ(f.right, c.expected.right);
        EXPECT_EQ(f.left, c.expected.left);
        EXPECT_EQ(f.longRight, c.expected.longRight);
        EXPECT_EQ(f.longLeft, c.expected.longLeft);
        EXPECT_EQ(f.up, c.expected.up);
        EXPECT_EQ(f.down, c.expected.down);
        EXPECT_FLOAT_EQ(level.p->Movement, c.movement);
        EXPECT_EQ(level.p->sprint, c.sprint);
        // A swipe that is too short, held too long or made on the left half expects no flag, so
        // together with up and down it must leave the grab pulse low as well.
        const bool horizontal = c.expected.right || c.expected.left || c.expected.longRight || c.expected.longLeft;
        EXPECT_EQ(level.p->doMelee, horizontal) << "every horizontal swipe pulses a grab";
    }
}

TEST(PlayerInput, AnUpSwipeSwitchesFocusOneUpdateLater) {
    Level level;
    const Vec2 from(0.6f * level.width(), 300.0f);
    swipe(level, from, from + Vec2(0.0f, 0.08f * level.width()));
    EXPECT_TRUE(level.p->swipedUp);
    // The poll raises the flag in the lifting frame, but the switch is made from that flag in the
    // following update, so focus must still be off here.
    EXPECT_FALSE(level.p->focusOn);
    level.step();
    EXPECT_TRUE(level.p->focusOn);
}

TEST(PlayerInput, ATapOrAHeldTouchEndsThePollForLaterTouchesAndTheArrowKeys) {
    Level level;
    const float w = level.width();
    const Vec2 at(0.6f * w, 300.0f);
    // Two fingers: the first is a tap, the second a walk swipe; both lift in the same frame.
    level.inject(ScriptedInput{}.touchDown(1, at).touchDown(2, at));
    level.step(3);
    // The first finger moves two pixels, far too little for a swipe, while the second covers 0.06
    // of the width, enough to walk. The left key goes down in the same frame, so either of them
    // being read would raise a flag.
    level.inject(ScriptedInput{}.touchUp(1, at + Vec2(2.0f, 0.0f)).touchUp(2, at + Vec2(0.06f * w, 0.0f)).keyDown("left"));
    level.step();
    EXPECT_FALSE(level.p->swipedRight) << "the second finger is never looked at";
    EXPECT_FALSE(level.p->swipedLeft) << "nor are the arrow keys";
    EXPECT_FLOAT_EQ(level.p->Movement, 0.0f);

    // The same second swipe alone walks, and an arrow key in that frame raises its flag only.
    level.inject(ScriptedInput{}.keyUp("left"));
    // The release gets a frame of its own so that the key can go down afresh further on.
    level.step();
    level.inject(ScriptedInput{}.touchDown(2, at));
    level.step(3);
    // Finger and key point opposite ways on purpose. Both flags come up, and the sign of Movement
    // then tells which of them moved him.
    level.inject(ScriptedInput{}.touchUp(2, at + Vec2(0.06f * w, 0.0f)).keyDown("left"));
    level.step();
    EXPECT_TRUE(level.p->swipedRight);
    EXPECT_TRUE(level.p->swipedLeft);
    EXPECT_FLOAT_EQ(level.p->Movement, 0.7f) << "the key's flag comes after the moves are applied";
}

TEST(PlayerInput, ArrowKeysRaiseFlagsButMoveNothing) {
    Level level;
    level.inject(ScriptedInput{}.keyDown("right"));
    level.step();
    EXPECT_TRUE(level.p->swipedRight);
    // The flag is the one a finger swipe raises, but a key raises it too late in the update to be
    // applied, so neither the walk nor the grab pulse follows.
    EXPECT_FLOAT_EQ(level.p->Movement, 0.0f);
    EXPECT_FALSE(level.p->doMelee);
}

TEST(PlayerInput, ASwipeTowardABlockedSideGrabsButDoesNotMove) {
    Level level;
    // A gunman right against him on the right blocks the way there.
    platform::Object& gunman = level.harness.scene().instantiate(*level.master->StandardEnemy, platform::Vec3(0.95f, 0.0f, 0.0f),
                                                                 platform::kQuatIdentity);
    // This is the side the gunman stands on, to the right of the hitman.
    level.p->interactDir = 1;
    level.step(2);
    // If the right side were not blocked, the swipe would walk as usual and the checks below would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(level.p->lockMoveRight);
    const Vec2 from(0.6f * level.width(), 300.0f);
    swipe(level, from, from + Vec2(0.05f * level.width(), 0.0f));
    EXPECT_TRUE(level.p->swipedRight);
    // The swipe's grab pulse was served at once: he holds the gunman.
    EXPECT_EQ(level.p->enemyWeMeleed.get(), &gunman);
    // An unblocked swipe of this length would have set 0.7.
    EXPECT_FLOAT_EQ(level.p->Movement, 0.0f);
}

TEST(PlayerInput, ReleasingTheJoystickKeepsTheAim) {
    Level level;
    // The stick under the left thumb, wherever the HUD's layout puts it (touches count from the
    // bottom-left), pulled its whole range to the left.
    const platform::RectTransform& stick = *level.p->joystickL->object().getComponent<platform::RectTransform>();
    const platform::Vec3 middle = stick.centre();
    // The layout counts y from the top and touches count it from the bottom, so y is turned over:
    // on a screen 720 pixels high, a stick centred at 600 is touched at 120.
    const Vec2 centre(middle.x, float(level.input->screenHeight()) - middle.y);
    // The stick's range is in canvas units and a touch is in pixels, so it is multiplied by the
    // canvas scale: a range of 50 at scale 2 would need a pull of 100 pixels.
    const float pull =
        level.p->joystickL->range * level.p->joystickL->object().root().getComponent<platform::Canvas>()->scaleFactor();
    level.inject(ScriptedInput{}.touchDown(3, centre));
    level.step(2);
    level.inject(ScriptedInput{}.touchMove(3, centre + Vec2(-pull, 0.0f)));
    level.step(3);
    // The full pull to the left gives -4, the same figure a pad's stick reaches when pushed all
    // the way.
    EXPECT_FLOAT_EQ(level.p->aimH, -4.0f);
    EXPECT_EQ(level.p->rweaim, 1);
    EXPECT_TRUE(level.p->faceleft);
    // The finger lifts where it was pulled to, so the aim is not steered back towards the middle
    // before the release.
    level.inject(ScriptedInput{}.touchUp(3, centre + Vec2(-pull, 0.0f)));
    level.step(5);
    EXPECT_FLOAT_EQ(level.p->joystickL->horizontal(), 0.0f);
    // The stick itself has sprung back to zero, yet the aim holds its last value: a centred stick
    // is taken as no input and not as an aim of zero.
    EXPECT_FLOAT_EQ(level.p->aimH, -4.0f);
    EXPECT_EQ(level.p->rweaim, 1);
    // The reticule is tested before it is dereferenced in the next check.
    ASSERT_TRUE(level.p->AimReticule);
    EXPECT_TRUE(level.p->AimReticule->activeSelf()) << "the reticule stays out";
}

TEST(PlayerInput, TheWalkButtonWalksInsteadOfRunning) {
    Level level;
    level.p->Movement = 1.0f;
    // A scripted button lasts one update. The first step therefore walks at 0.05 and the second
    // runs at 0.11 again with no release injected, while Movement stays at 1 throughout.
    level.inject(ScriptedInput{}.button("Ctrl"));
    level.step();
    EXPECT_FLOAT_EQ(level.p->control, 0.05f);
    EXPECT_TRUE(level.p->wearewalking);
    EXPECT_FALSE(level.p->wearerunning);
    level.step();
    EXPECT_FLOAT_EQ(level.p->control, 0.11f);
    EXPECT_TRUE(level.p->wearerunning);
}

TEST(PlayerInput, KeyGesturesArriveAsTheSwipesAFingerMakes) {
    struct Case {
        const char* button;
        float movement;
        bool sprint;
    };
    // The expected values match those of a finger's short and long swipes in the table above: 0.7
    // without sprint for a walk, 1.0 with sprint for a run, negative to the left.
    const Case cases[] = {
        {"GestureWalkRight", 0.7f, false},
        {"GestureWalkLeft", -0.7f, false},
        {"GestureSprintRight", 1.0f, true},
        {"GestureSprintLeft", -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Level level;
        level.inject(ScriptedInput{}.button(c.button));
        // A gesture is played out over several updates, so its result is read after four and not
        // in the frame of the press.
        level.step(4);
        EXPECT_FLOAT_EQ(level.p->Movement, c.movement);
        EXPECT_EQ(level.p->sprint, c.sprint);
    }

    Level level;
    // Movement is set by hand so that the stop gesture has something to bring to zero.
    level.p->Movement = 0.7f;
    level.inject(ScriptedInput{}.button("GestureStop"));
    level.step(4);
    EXPECT_FLOAT_EQ(level.p->Movement, 0.0f);
    level.inject(ScriptedInput{}.button("GestureFocus"));
    level.step(4);
    EXPECT_TRUE(level.p->focusOn);
}

TEST(PlayerInput, BoundButtonsPressTheHudButtonsOnlyWhileTheyTakePresses) {
    Level level;
    // Each press includes the update in which the button is let go, so that the next call counts
    // as a new press.
    auto press = [&level] {
        level.inject(ScriptedInput{}.button("Focus"));
        level.step(2);  // pressed, then let go
    };
    press();
    EXPECT_TRUE(level.p->focusOn);
    press();
    EXPECT_FALSE(level.p->focusOn);
    // The second press left the meter partly spent. The refill must be under way here, or the
    // third press would be tested against a live button.
    ASSERT_TRUE(level.p->focusRefilling);
    press();
    EXPECT_FALSE(level.p->focusOn) << "the focus button is dead while the meter refills";
}

TEST(PlayerInput, APadsLeftStickAimsThroughTheJoystick) {
    Level level;
    level.inject(ScriptedInput{}.padAdded(7));
    // The pad is made known one update before its stick moves. The axis events carry the same id,
    // 7, to reach it.
    level.step();
    level.inject(ScriptedInput{}.padAxis(7, PadAxis::LeftX, -1.0f));
    level.step(3);
    EXPECT_FLOAT_EQ(level.p->aimH, -4.0f);
    EXPECT_TRUE(level.p->faceleft);
    level.inject(ScriptedInput{}.padAxis(7, PadAxis::LeftX, 0.0f));
    // The centred axis is a real event here, and the aim still keeps -4 and does not follow it
    // back to zero.
    level.step(3);
    EXPECT_FLOAT_EQ(level.p->aimH, -4.0f) << "letting go keeps the aim";
}

TEST(PlayerInput, WithMouseAimTheMouseAimsFromTheHitman) {
    Level level([](Settings& s) { s.set("input", "mouseAim", true); });
    const Vec2 size = level.input->screenSize();
    // Far up and to the left of the hitman, who stands in the middle of the screen.
    level.inject(ScriptedInput{}.mouseMove(Vec2(0.05f * size.x, 0.95f * size.y)));
    level.step(2);
    // The exact aim depends on where he appears on the screen, so just the direction is checked:
    // negative is left and positive is up.
    EXPECT_LT(level.p->aimH, -1.0f);
    EXPECT_GT(level.p->aimV, 0.1f);
    EXPECT_TRUE(level.p->faceleft);
}

TEST(PlayerInput, TheFireKeyShootsThroughTheFireButton) {
    Level level;
    ASSERT_EQ(level.p->ammo, 7);
    level.inject(ScriptedInput{}.button("Fire"));
    // Ten updates follow a single press, and one bullet is gone, 7 to 6, so the press does not go
    // on firing after it ends.
    level.step(10);
    EXPECT_EQ(level.p->ammo, 6);
}

namespace {

// The side (-1, 0 or 1) of the nearest standing gunman.
float nearestGunmanSide(const Level& level) {
    // Zero stays the answer when no gunman stands, and the callers use it to hold their fire.
    float side = 0.0f;
    float nearest = 1e9f;
    for (const auto& gunman : level.master->EnemiesInCurrentWave) {
        const auto* e = gunman ? gunman->getComponent<enemy::EnemyControls>() : nullptr;
        // Empty entries, objects without the enemy component and the dead are passed over, so the
        // list may hold any of them during a wave.
        if (e == nullptr || e->isdead) continue;
        const float dx = gunman->position().x - level.p->object().position().x;
        if (std::fabs(dx) < nearest) {
            nearest = std::fabs(dx);
            // A gunman at exactly the same x counts as being on the left, which keeps zero free to
            // mean nobody.
            side = dx > 0.0f ? 1.0f : -1.0f;
        }
    }
    return side;
}

// Plays wave 1 with one control scheme: each round aims at the nearest gunman and fires once.
int killsInWaveOne(bool mouseAndKeys) {
    Level level([mouseAndKeys](Settings& s) {
        s.set("level", "spawnEnabled", true);
        s.set("development", "GodMode", true);
        s.set("input", "mouseAim", mouseAndKeys);
    });
    const Vec2 size = level.input->screenSize();
    const auto* lens = level.master->Mcamera->getComponent<Camera>();
    level.inject(ScriptedInput{}.padAdded(5));
    level.step();
    // The round limit keeps a scheme that never hits from looping for ever. Both schemes use
    // twelve updates a round, so the longest run is 300 * 12 = 3600 updates.
    for (int round = 0; round < 300 && level.master->TotalKillsMade < 3; ++round) {
        const float side = nearestGunmanSide(level);
        if (mouseAndKeys) {
            // The mouse level with the aim origin, off to that side; it must move to aim.
            const Vec3 origin = lens->worldToScreenPoint(level.p->AimOrigin, size);
            // Side 1 puts the mouse at 0.9 of the width, side -1 at 0.1 and side 0 in the middle.
            // The extra pixel in odd rounds makes the position change even when the side does not.
            // The projected y counts from the top and the mouse's from the bottom, hence the
            // subtraction.
            const Vec2 mouse(0.5f * size.x + side * 0.4f * size.x + float(round % 2), size.y - origin.y);
            level.inject(ScriptedInput{}.mouseMove(mouse));
            // The new mouse position gets an update of its own before the fire key goes down, so
            // the shot leaves with the new aim.
            level.step();
            if (side != 0.0f) level.inject(ScriptedInput{}.keyDown("j"));
            level.step(5);
            // The key is let go in each round so that the next round's press is a fresh one.
            level.inject(ScriptedInput{}.keyUp("j"));
        } else {
            // Stick and trigger go out together. With nobody standing both are zero, so no shot is
            // wasted.
            level.inject(
                ScriptedInput{}.padAxis(5, PadAxis::LeftX, side).padAxis(5, PadAxis::RightTrigger, side != 0.0f ? 1.0f : 0.0f));
            level.step(6);
            level.inject(ScriptedInput{}.padAxis(5, PadAxis::RightTrigger, 0.0f));
        }
        // These updates pass with the fire control released, which separates one round's shot from
        // the next.
        level.step(6);
    }
    return level.master->TotalKillsMade;
}

}  // namespace

TEST(PlayerInput, AGamepadAloneOrTheMouseAndKeysClearTheFirstWave) {
    // Each run builds its own level, so the second starts again from no kills. The pad is added in
    // both runs but stays idle in the second, where the mouse and the key do the work.
    EXPECT_EQ(killsInWaveOne(false), 3) << "with a gamepad";
    EXPECT_EQ(killsInWaveOne(true), 3) << "with the mouse aiming and the fire key";
}
