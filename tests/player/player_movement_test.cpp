// Gait from the requested movement, the sprint and its run-out, the sprint button's limit,
// lock-on and its decay, facing, the hitman's body on the plane and his animation parameters.
#include <gtest/gtest.h>

#include "match/physics_layers.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/P1PhysicsScript.h"
#include "player_level_fixture.h"

using namespace platform;
using player_test::Level;

TEST(PlayerMovement, GaitFollowsTheRequestedMovement) {
    struct Case {
        float movement;
        bool sprint;
        float control;
        bool walking;
        bool running;
    };
    // The size of the request picks the gait and its sign the direction. Anything short of full,
    // even 0.99, walks at 0.05; a full 1.0 runs at 0.11, or sprints at 0.2 when sprint is set.
    // Sprinting and standing still raise neither the walking nor the running flag.
    const Case cases[] = {
        {0.7f, false, 0.05f, true, false},  {-0.7f, false, -0.05f, true, false}, {0.99f, false, 0.05f, true, false},
        {1.0f, false, 0.11f, false, true},  {-1.0f, false, -0.11f, false, true}, {1.0f, true, 0.2f, false, false},
        {-1.0f, true, -0.2f, false, false}, {0.0f, false, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "movement " << c.movement << (c.sprint ? " sprinting" : ""));
        Level level;
        level.p->Movement = c.movement;
        level.p->sprint = c.sprint;
        level.step(2);
        EXPECT_FLOAT_EQ(level.p->control, c.control);
        EXPECT_EQ(level.p->wearewalking, c.walking);
        EXPECT_EQ(level.p->wearerunning, c.running);
        EXPECT_FLOAT_EQ(level.p->object().position().z, 0.0f);
    }
}

TEST(PlayerMovement, ASprintEndedByAShortSwipeRunsOnForHalfASecond) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.Movement = 1.0f;
    p.sprint = true;
    level.step(10);
    EXPECT_FLOAT_EQ(p.control, 0.2f);
    const float startX = p.object().position().x;

    // On its own 0.7 is a walk at 0.05. Coming out of a sprint it ends the sprint flag but holds
    // the running speed of 0.11 until the run-out is over.
    p.Movement = 0.7f;  // a short swipe right
    level.step();
    EXPECT_TRUE(p.stoppedsprintingright);
    EXPECT_FALSE(p.sprint);
    EXPECT_FLOAT_EQ(p.control, 0.11f);
    // With the step above this makes 29 frames, about 0.48 s, so the run-out still holds. Three
    // more make 32 frames, about 0.53 s, which is past the half second.
    level.step(28);
    EXPECT_FLOAT_EQ(p.control, 0.11f);
    level.step(3);
    EXPECT_FALSE(p.stoppedsprintingright);
    EXPECT_TRUE(p.freesprint);
    EXPECT_FLOAT_EQ(p.control, 0.05f);
    EXPECT_GT(p.object().position().x, startX) << "the body moves with the command";
}

TEST(PlayerMovement, AStopKeepsTheSprintForTheNextWalksRunOut) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.Movement = -1.0f;
    p.sprint = true;
    level.step(5);
    p.Movement = 0.0f;
    level.step(5);
    // Standing still brings the speed to 0 but leaves this flag up, and it is what makes the next
    // walk begin with a run-out. The run-out takes its direction from the new walk, not from the
    // old sprint.
    EXPECT_TRUE(p.wearesprinting);
    EXPECT_FLOAT_EQ(p.control, 0.0f);
    p.Movement = 0.7f;  // walking the other way begins with a run-out that way
    level.step();
    EXPECT_TRUE(p.stoppedsprintingright);
    EXPECT_FLOAT_EQ(p.control, 0.11f);
}

TEST(PlayerMovement, TheSprintButtonTogglesOnlyBeyondThreeQuarters) {
    struct Case {
        float movement;
        bool toggles;
    };
    // The limit itself does not count: exactly 0.75 leaves the sprint off and 0.76 turns it on, in
    // both directions. The sprint is off at the start, so a single press that toggles it leaves it
    // on.
    for (const Case& c : {Case{0.75f, false}, Case{0.76f, true}, Case{-0.75f, false}, Case{-0.76f, true}}) {
        SCOPED_TRACE(c.movement);
        Level level;
        level.p->Movement = c.movement;
        level.step();
        level.inject(ScriptedInput{}.button("RSCP1"));
        level.step();
        EXPECT_EQ(level.p->sprint, c.toggles);
    }
}

TEST(PlayerMovement, LockOnHoldsTheTargetUntilItsBlendHasDecayed) {
    Level level;
    player::Player1Controls& p = *level.p;
    Object& target = level.harness.scene().createObject("PracticeTarget");
    target.setTag("Target");
    // The target is given both the tag and the layer for lock-on before the aim sweeps over it.
    target.setLayer(match::kLayerLockOn);
    target.setPosition({8.0f, 3.5f, 0.0f});
    target.addComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));
    p.lockon = true;
    p.aimH = 4.0f;
    p.aimV = 0.0f;
    // Twenty frames are enough for the blend to reach its full value of 1, from which the decay
    // below is timed.
    level.step(20);
    EXPECT_FLOAT_EQ(p.t, 1.0f);
    EXPECT_EQ(p.targetcollider.get(), target.getComponent<BoxCollider>());
    // AimFollow is measured from AimOrigin, so the target's position has to be made relative to
    // the same point before the two are compared.
    const Vec3 onTarget = target.position() - p.AimOrigin;
    EXPECT_NEAR(glm::length(p.AimFollow - onTarget), 0.0f, 1e-3f) << "aimed at the target, not along the stick";

    p.aimH = 0.0f;
    p.aimV = 1.0f;               // the stick points away: the ray misses
    const int decayFrames = 12;  // 0.2 s at 60 frames a second
    // One frame short of the decay, so the blend is nearly spent but not yet 0. Two more steps go
    // one past it, and only then does the aim return to the stick's direction, straight up.
    level.step(decayFrames - 1);
    EXPECT_GT(p.t, 0.0f);
    EXPECT_NEAR(p.AimFollow.x, onTarget.x, 1e-2f) << "still on the target while the blend decays";
    level.step(2);
    EXPECT_FLOAT_EQ(p.t, 0.0f);
    EXPECT_EQ(p.AimFollow, Vec3(0.0f, 1.0f, 0.0f));
}

TEST(PlayerMovement, AimingWithinTheDeadZoneHidesTheReticule) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.aimH = 2.0f;
    p.aimV = 0.5f;
    level.step();
    EXPECT_EQ(p.rweaim, 1);
    EXPECT_TRUE(p.AimReticule->activeSelf());
    EXPECT_NEAR(p.lengthReticule, 4.5f, 1e-5f);
    // The reticule is compared after another update. It stands at a fixed 4.5 along the direction
    // of the stick, not at the stick's own length of about 2.06: (2, 0.5) gives an offset of about
    // (4.37, 1.09).
    level.step();
    const Vec3 expected = p.AimOrigin + glm::normalize(Vec3(2.0f, 0.5f, 0.0f)) * 4.5f;
    EXPECT_NEAR(glm::length(p.AimReticule->position() - expected), 0.0f, 1e-3f);

    p.aimH = 0.1f;
    p.aimV = 0.0f;
    level.step();
    EXPECT_EQ(p.rweaim, 0);
    EXPECT_FALSE(p.AimReticule->activeSelf());
    EXPECT_FLOAT_EQ(p.aimH, 0.1f) << "the dead zone never clears the stick's values";
}

TEST(PlayerMovement, WalkingAwayFromTheLastAimTurnsItRoundOnce) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.aimH = 0.1f;  // resting aim, to the right, inside the dead zone
    level.step();
    // The resting aim must not count as aiming. Only then is the direction of the walk allowed to
    // turn it round.
    ASSERT_EQ(p.rweaim, 0);
    p.Movement = -1.0f;
    level.step();
    EXPECT_FLOAT_EQ(p.aimH, -0.1f);
    EXPECT_EQ(p.laleft, 1);
    EXPECT_TRUE(p.faceleft);
    level.step(10);
    EXPECT_FLOAT_EQ(p.aimH, -0.1f) << "turned once, not back and forth";
}

TEST(PlayerMovement, AThrowCannotAimIntoTheFloor) {
    Level level;
    player::Player1Controls& p = *level.p;
    p.inMelee = true;
    p.KumiKataStage = 2;
    p.specialGrabRight = true;
    // Stage 2 with a grab on the right is a throw to the right. A stick pointing straight down is
    // raised to 0.01, just above level.
    p.aimV = -1.0f;
    level.step();
    EXPECT_FLOAT_EQ(p.aimV, 0.01f);
    EXPECT_EQ(p.AimOffset, Vec3(1.0f, 0.92f, 0.0f));
}

TEST(PlayerMovement, TheAnimationReceivesTheControllersState) {
    Level level;
    player::Player1Controls& p = *level.p;
    auto* anim = p.object().getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    p.Movement = 1.0f;
    // He runs right while aiming left, so the facing flags below show that the aim decides the
    // facing and the walk does not.
    p.aimH = -4.0f;
    p.aimV = 0.5f;
    level.step(2);
    EXPECT_FLOAT_EQ(anim->getFloat("Move"), 0.11f);
    EXPECT_FLOAT_EQ(anim->getFloat("Aimh"), -4.0f);
    EXPECT_FLOAT_EQ(anim->getFloat("Aimv"), 0.5f);
    EXPECT_EQ(anim->getInteger("Are We Aiming?"), 1);
    EXPECT_TRUE(anim->getBool("FaceLeft"));
    EXPECT_FALSE(anim->getBool("FaceRight"));
    EXPECT_FALSE(anim->getBool("StandingStill"));
    // The magnitude covers both axes of the stick: (-4, 0.5) gives about 4.03.
    EXPECT_NEAR(anim->getFloat("AimMagnitude"), glm::length(Vec2(-4.0f, 0.5f)), 1e-5f);
}

TEST(PlayerMovement, TheFeetFindTheGround) {
    Level level;
    // Half a second for the body to settle on the ground before its flag and the animator's
    // parameter are compared.
    level.step(30);
    auto* body = level.p->object().getComponent<player::P1PhysicsScript>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->grounded);
    EXPECT_TRUE(level.p->object().getComponent<Animator>()->getBool("Grounded"));
}

// Debug rays, a development aid: drawn only with the scene's `showraycasts`, never by switching
// on the physics world's view of every ray cast.
TEST(PlayerDebugRays, DrawOnlyTheirOwnLinesWithTheirColoursAndOrigins) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Level level([&](platform::Settings& s) {
            s.set("level", "showraycasts", on);
            s.set("gunman", "showraycasts", on);
            s.set("level", "spawnEnabled", true);  // gunmen cast their rays too
        });
        // Four seconds with spawning on, so that gunmen are about and casting as well as the
        // hitman.
        level.step(240);
        auto* physics = level.harness.engine().service<platform::PhysicsWorld>();
        EXPECT_FALSE(physics->debugRays()) << "the world's view of every cast stays off";
        EXPECT_TRUE(physics->debugLines().empty());
        EXPECT_EQ(level.p->showraycasts, on);
    }
    Level level([](platform::Settings& s) { s.set("level", "showraycasts", true); });
    player::Player1Controls& p = *level.p;
    // These values are written by hand and debugRays is called with no step after them, so no
    // update can replace them before the rays are built.
    p.y = 0.5f;
    p.Interact = platform::Vec3(-2.0f, 0.0f, 0.0f);
    const auto rays = p.debugRays();
    const platform::Vec4 colours[] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}};
    // The colours are listed in the order in which the rays are returned, and the index is printed
    // on a mismatch to tell which ray it was.
    for (size_t i = 0; i < rays.size(); ++i) EXPECT_EQ(rays[i].colour, colours[i]) << i;
    EXPECT_EQ(rays[0].origin, p.AimOrigin);
    EXPECT_EQ(rays[0].direction, p.Aim * 100.0f);
    // This ray and the next share a direction. The first ends at the reticule and the second runs
    // on for 100 times the aim's length.
    EXPECT_EQ(rays[1].direction, p.AimFollow * p.lengthReticule);
    EXPECT_EQ(rays[2].direction, p.AimFollow * 100.0f);
    EXPECT_EQ(rays[3].origin, p.GunAim->position());
    // The probe's height follows y: 0.5 times 1.4 plus 2 puts its origin 2.7 above his position.
    const platform::Vec3 probe = p.object().position() + platform::Vec3(0.0f, 0.5f * 1.4f + 2.0f, 0.0f);
    EXPECT_LT(glm::distance(rays[4].origin, probe), 1e-4f) << "the close-range probe's origin";
    EXPECT_EQ(rays[4].direction, p.Interact);
}
