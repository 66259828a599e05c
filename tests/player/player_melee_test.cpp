// The hitman at close range in the real level: the probe's reach and blocking, the grab and
// what it holds, the pull, the grab stages and the execution with its awards, counters and
// cameras, the execution ray, the release of a gunman who dies otherwise, and the behaviours on
// the states of his controller.
#include <gtest/gtest.h>

#include <functional>

#include "content/gunman.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "hud/LaserLineScript.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/PlayerStateBehaviours.h"
#include "tests/player/player_level_fixture.h"

using namespace platform;
using enemy::EnemyControls;
using player::Player1Controls;
using player_test::Level;

namespace {

constexpr float kGunmanFront = content::kGunmanCapsuleRadius;  // his capsule's surface, from his feet

// A gunman standing where he is put: no spawn flags, so he neither walks nor fires.
EnemyControls& placeGunman(Level& level, float x, float y = 0.0f) {
    Object& copy = level.harness.scene().instantiate(*level.master->StandardEnemy, Vec3(x, y, 0.0f), kQuatIdentity);
    return *copy.getComponent<EnemyControls>();
}

// Tests the condition before each step, so one that already holds costs no frame, and once more
// after the last step. The condition therefore runs exactly once per frame, which callers rely on
// to latch flags that may be up only briefly. The default limit is 600 frames, ten seconds at 60 a
// second.
bool stepUntil(Level& level, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        level.step();
    }
    return done();
}

// A grab of the gunman on the hitman's right, played to the grip (stage 1).
EnemyControls& gripGunman(Level& level) {
    // At 1.5 the gunman is within the probe's reach but beyond the distance that blocks walking.
    // The direction has to be set before the steps, because the probe finds nothing while
    // interactDir is 0, and the grab takes whoever the probe has found by the time domelee is
    // served.
    EnemyControls& gunman = placeGunman(level, 1.5f);
    level.p->interactDir = 1;
    level.step(2);
    level.p->domelee();
    level.step();
    // EXPECT rather than ASSERT here: a fatal gtest assertion returns without a value, which a
    // function returning a reference cannot do. The tests that call this go on even when the grab
    // failed.
    EXPECT_EQ(level.p->enemyWeMeleed.get(), &gunman.object());
    EXPECT_TRUE(stepUntil(level, [&] { return level.p->KumiKataStage == 1; })) << "the grab never took the grip";
    return gunman;
}

// A state of the hitman's controller, for calling its behaviours by hand.
struct FakeState {
    // The info below points at this member of the same object, so a FakeState has to stay where it
    // was built. A copy would still point at the state of the one it was copied from.
    AnimatorState state;
    AnimatorStateInfo info;
    explicit FakeState(const char* path, bool loop = false) {
        const std::string p = path;
        state.path = p;
        // The name is what follows the first dot: "Melee.GripRight" gives "GripRight", with the
        // full path "Base Layer.Melee.GripRight". A path without a dot is kept whole, since npos +
        // 1 wraps to 0.
        state.name = p.substr(p.find('.') + 1);
        state.fullPath = "Base Layer." + p;
        info.state = &state;
        info.loop = loop;
    }
};

}  // namespace

TEST(PlayerMeleeProbe, ReachesTwoUnitsAndBlocksWithinOne) {
    setLogToStderr(false);
    // Distances from the hitman's feet to the gunman's; his capsule's surface is 0.45 nearer.
    const struct {
        // Reach is measured to the capsule's surface, so its pair lies at 1.9 and 2.1 from it.
        // Blocking is measured between the two men's feet, so its pair lies at 0.95 and 1.05, on
        // either side of one unit. A gunman at 0.95 has his surface only 0.5 away.
        float x;
        int dir;
        bool found;
        bool blocks;
    } cases[] = {
        {kGunmanFront + 1.9f, 1, true, false},
        {kGunmanFront + 2.1f, 1, false, false},
        {0.95f, 1, true, true},
        {1.05f, 1, true, false},
        {-0.95f, -1, true, true},
        {1.5f, -1, false, false},  // behind him
    };
    for (const auto& c : cases) {
        // A fresh level for each case keeps the gunmen and locks of the earlier ones out of the
        // probe's way.
        Level level;
        placeGunman(level, c.x);
        level.p->interactDir = c.dir;
        level.step(2);
        SCOPED_TRACE(testing::Message() << "gunman at " << c.x << ", probing " << c.dir);
        EXPECT_EQ(bool(level.p->interhit.object), c.found);
        EXPECT_EQ(c.dir > 0 ? level.p->lockMoveRight : level.p->lockMoveLeft, c.blocks);
        // The lock on the side he is not probing must stay clear, or a gunman close on one side
        // would stop him from backing away.
        EXPECT_FALSE(c.dir > 0 ? level.p->lockMoveLeft : level.p->lockMoveRight);
    }
}

TEST(PlayerMeleeProbe, BeforeHeFirstMovesTheProbeFindsNothing) {
    Level level;
    placeGunman(level, 1.5f);
    level.step(2);
    // The direction is 0 until he has moved, so a gunman well within reach is still not found. The
    // other tests set it by hand for this reason.
    EXPECT_EQ(level.p->interactDir, 0);
    EXPECT_FALSE(level.p->interhit.object);
}

TEST(PlayerMeleeGrab, TakesAGunmanTaggedEnemyOneAtATime) {
    Level level;
    EnemyControls& held = placeGunman(level, 1.5f);
    // One gunman on each side at the same distance, so the probe's direction alone decides which
    // one is taken.
    EnemyControls& other = placeGunman(level, -1.5f);
    level.p->interactDir = 1;
    level.step(2);
    level.p->domelee();
    level.step();
    Player1Controls& p = *level.p;
    ASSERT_EQ(p.enemyWeMeleed.get(), &held.object());
    EXPECT_TRUE(p.inMelee);
    EXPECT_TRUE(p.specialGrabRight);
    EXPECT_FALSE(p.specialGrabLeft);
    EXPECT_TRUE(held.inMelee);
    EXPECT_TRUE(held.EspecialGrabRight);
    EXPECT_FALSE(held.enemyready);
    // While held he is moved by the pull, so gravity must not draw him down, and as a trigger his
    // capsule does not push against the hitman's.
    EXPECT_FALSE(held.object().getComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(held.object().getComponent<CapsuleCollider>()->isTrigger());
    EXPECT_EQ(p.Movement, 0.0f);

    // A second grab while one is held (still in the grab, stage 0) takes no one else.
    p.interactDir = -1;
    level.step();
    // The probe must really have found the other gunman. Otherwise the second grab would have
    // nobody to take and the checks below would pass without testing anything.
    ASSERT_TRUE(p.interhit.object);
    p.domelee();
    level.step();
    EXPECT_EQ(p.enemyWeMeleed.get(), &held.object());
    EXPECT_FALSE(other.inMelee);
    EXPECT_FALSE(other.EspecialGrabLeft);
}

TEST(PlayerMeleeGrab, OnlyACapsuleTaggedEnemyIsTaken) {
    Level level;
    EnemyControls& gunman = placeGunman(level, 1.5f);
    // Only the tag changes; his capsule stays where the probe can hit it. The check that interhit
    // is still set shows that the refusal comes from the tag and not from a miss.
    gunman.object().setTag("Untagged");
    level.p->interactDir = 1;
    level.step(2);
    level.p->domelee();
    level.step();
    EXPECT_TRUE(level.p->interhit.object);
    EXPECT_FALSE(level.p->enemyWeMeleed);
    EXPECT_FALSE(gunman.inMelee);
}

TEST(PlayerMeleeGrab, TheHeldGunmanIsPulledBesideHimToHeightAndDepthZero) {
    Level level;
    // He starts 0.3 above the ground and 0.15 short of his place beside the hitman, so the pull
    // has a gap to close in both directions.
    EnemyControls& gunman = placeGunman(level, 1.5f, 0.3f);
    level.p->interactDir = 1;
    level.step(2);
    level.p->domelee();
    level.step(60);  // from rest every frame, the pull closes about a seventh of the gap a frame
    const Vec3 at = gunman.object().position();
    // His place is 1.65 from the hitman on the grabbed side. With six sevenths of the gap left
    // after each frame, the 0.3 in height falls below the 0.01 tolerance in about 22 frames, so 60
    // are ample.
    EXPECT_NEAR(at.x, level.p->object().position().x + 1.65f, 0.01f);
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    EXPECT_EQ(at.z, 0.0f);
}

TEST(PlayerMeleeGrab, AGunmanWhoDiesOtherwiseIsLetGoAndForgotten) {
    Level level;
    EnemyControls& gunman = gripGunman(level);
    // Death is set by hand with no execution running, and a single update must undo the whole
    // grab. During an execution the same flag does not release him, which the test of the shot at
    // the head relies on.
    gunman.isdead = true;
    level.step();
    Player1Controls& p = *level.p;
    EXPECT_FALSE(p.inMelee);
    EXPECT_FALSE(p.specialGrabRight);
    EXPECT_EQ(p.KumiKataStage, 0);
    EXPECT_FALSE(gunman.inMelee);
    EXPECT_FALSE(p.enemyWeMeleed) << "the dead gunman's reference is dropped once he is let go";
}

TEST(PlayerMeleeExecution, StageZeroIgnoresTheExecutionPulse) {
    Level level;
    placeGunman(level, 1.5f);
    level.p->interactDir = 1;
    level.step(2);
    level.p->domelee();
    level.step();
    // The pulse is only meaningful if the grab is still at stage 0, before the grip; at stage 1 it
    // would start an execution.
    ASSERT_EQ(level.p->KumiKataStage, 0);
    level.p->doexecute();
    level.step(3);
    EXPECT_FALSE(level.p->meleekill);
    EXPECT_EQ(level.master->score, 0.0f);
}

TEST(PlayerMeleeExecution, AnActionModeExecutionRisesByItsOneAmountAndCutsToItsCamera) {
    // Set up by hand, so no shot of the execution scores on top.
    const struct {
        int stage;
        bool left;
        bool action;
        float total;
        int popUp;
        // A pointer to the master's flag for the camera this case cuts to, or null where the
        // execution makes no cut. In action mode the stage and the side together choose it.
        bool match::MasterScript::*camera;
    } cases[] = {
        {1, true, false, 100.0f, 1, nullptr},
        {2, false, false, 100.0f, 1, nullptr},
        {1, true, true, 150.0f, 2, &match::MasterScript::aexecutecam},
        {1, false, true, 150.0f, 2, &match::MasterScript::bexecutecam},
        {2, true, true, 200.0f, 3, &match::MasterScript::cexecutecam},
        {2, false, true, 200.0f, 3, &match::MasterScript::dexecutecam},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.left ? " left" : " right")
                                        << (c.action ? " in action" : ""));
        Level level([](Settings& s) { s.set("development", "UnlimitedFocus", true); });
        Player1Controls& p = *level.p;
        level.master->scorePopUps = true;
        // No gunman is placed. The stage, the melee flag and the side are what a grab would have
        // left behind, and they are enough to start an execution.
        p.KumiKataStage = c.stage;
        p.inMelee = true;
        (c.left ? p.specialGrabLeft : p.specialGrabRight) = true;
        p.doActionMode = c.action;
        p.doExecute = true;
        level.step();
        EXPECT_TRUE(p.meleekill);
        EXPECT_FALSE(p.specialGrabLeft || p.specialGrabRight);
        // The pop-up follows the award: 1 for the plain 100, 2 for the 150 of stage 1 in action
        // mode and 3 for the 200 of stage 2. The action amount replaces the plain one and is not
        // added to it.
        EXPECT_EQ(p.doScorePopMelee, c.popUp);
        EXPECT_EQ(level.master->ExecutecamIsOn, c.action);
        if (c.camera != nullptr) {
            EXPECT_TRUE(level.master->*c.camera);
        }
        // The score counts up over the frames instead of jumping. This allows one frame per point
        // and ten to spare, so an award of 150 gets 160 frames.
        level.step(int(c.total) + 10);
        EXPECT_EQ(level.master->score, c.total);
        // A second pulse during the execution neither throws nor scores again.
        p.doMelee = true;
        p.doExecute = true;
        // 220 frames would show a second award even of the largest amount, 200. The unchanged
        // stage below shows that the melee pulse did not advance the grip to a throw either.
        level.step(220);
        EXPECT_EQ(level.master->score, c.total);
        EXPECT_EQ(p.KumiKataStage, c.stage);
    }
}

TEST(PlayerMeleeExecution, TheGripPlaysToAKillCountedOnce) {
    Level level;
    Player1Controls& p = *level.p;
    EnemyControls& gunman = gripGunman(level);
    p.ammo = 0;  // after the grab's gift of a full magazine: the execution's shot fires all the same
    p.clips = 0;
    Animator& anim = *p.object().getComponent<Animator>();
    EXPECT_TRUE(anim.currentStateInfo(0).isName("Melee.GripRight"));
    p.doexecute();
    level.step();
    EXPECT_TRUE(p.meleekill);
    // Both flags are gathered inside the condition, once per frame. The shot may be over long
    // before the execution ends, so looking at p.fire afterwards would miss it, and a lock lost
    // for one frame would go unnoticed.
    bool fired = false;
    bool lockedEveryFrame = true;
    ASSERT_TRUE(stepUntil(level, [&] {
        fired = fired || p.fire;
        if (p.meleekill && !p.lockmovement && anim.currentStateInfo(0).isName("Melee.P1JudoKillRight")) lockedEveryFrame = false;
        // The execution is over only when its flag has dropped and the grab's stage is back at 0.
        // The checks on the released state below depend on both.
        return !p.meleekill && p.KumiKataStage == 0;
    }));
    EXPECT_TRUE(fired) << "the execution shot never fired";
    EXPECT_TRUE(lockedEveryFrame);
    // The shot fired with an empty magazine and took nothing from the count, which neither fell
    // below zero nor was refilled.
    EXPECT_EQ(p.ammo, 0);
    EXPECT_TRUE(gunman.isdead);
    EXPECT_FALSE(gunman.inMelee);
    EXPECT_TRUE(gunman.object().getComponent<enemy::EnemyPhysicsScript>()->RDKinematic)
        << "an executed gunman keeps his animation";
    EXPECT_FALSE(p.inMelee);
    EXPECT_FALSE(p.lockdoll);
    EXPECT_EQ(p.aimH, 0.0f);
    match::MasterScript& m = *level.master;
    EXPECT_EQ(m.executionsMade, 1);
    EXPECT_EQ(m.TotalExecutionsMade, 1);
    EXPECT_EQ(m.killsMade, 1);
    EXPECT_EQ(m.TotalKillsMade, 1);
    EXPECT_EQ(m.ENEMIES_KILLED_IN_WAVE, 1);
    EXPECT_EQ(m.TotalLongShotsMade, 0);
    // A further 300 frames give a late death or animation event the chance to count the same kill
    // or execution again.
    level.step(300);
    EXPECT_EQ(m.TotalKillsMade, 1) << "counted once";
    EXPECT_EQ(m.TotalExecutionsMade, 1);
}

TEST(PlayerMeleeExecution, TheShotAtTheHeadScoresOnlyWhileHeLivesAndTheKillCountsAtTheEnd) {
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "alive at the shot" : "already dead at the shot");
        Level level;
        Player1Controls& p = *level.p;
        EnemyControls& gunman = gripGunman(level);
        p.doexecute();
        level.step();
        // Set after the execution has begun, because before it a dead gunman would be let go and
        // there would be no execution to watch.
        gunman.isdead = !alive;  // during an execution a dead gunman is still held
        // -1 means that no shot has been seen yet. It keeps the first sample from being
        // overwritten later, and it fails the check for 0 kills below if the shot never comes.
        int killsAtTheShot = -1;
        std::string struck;
        ASSERT_TRUE(stepUntil(level, [&] {
            if (p.shotbool && killsAtTheShot < 0) {  // the update that served the execution's shot
                killsAtTheShot = level.master->killsMade;
                if (p.pistolhit.object) struck = p.pistolhit.object->tag();
                EXPECT_EQ(&p.pistolhit.object->root(), &gunman.object());
            }
            return !p.meleekill;
        }));
        EXPECT_EQ(struck, "Head") << "the execution's shot goes into the head";
        EXPECT_EQ(killsAtTheShot, 0) << "the ray counts no kill";
        level.step(200);
        // The head's 50 comes while the execution's 100 still counts up, on the base they share.
        if (alive) {
            EXPECT_GT(level.master->score, 100.0f);
        } else {
            EXPECT_EQ(level.master->score, 100.0f);
        }
        // One kill in both cases: it is counted at the end of the execution, whether or not he was
        // alive when the shot struck.
        EXPECT_EQ(level.master->killsMade, 1);
    }
}

TEST(PlayerMeleeAnimationScript, EachExecutionStateFiresInItsWindow) {
    Level level;
    Player1Controls& p = *level.p;
    Animator& anim = *p.object().getComponent<Animator>();
    for (const auto& timing : player::MeleeAnimationScript::kExecutions) {
        SCOPED_TRACE(timing.state);
        FakeState state(timing.state);
        player::MeleeAnimationScript behaviour;
        behaviour.onStateEnter(anim, state.info, 0);
        // -1 marks an edge not seen yet. Only the first rise and the first fall after it are kept,
        // and a window that never opens fails the comparisons below.
        float on = -1.0f;
        float off = -1.0f;
        float elapsed = 0.0f;
        // The behaviour is updated by hand after each step, so it sees the same frame time that is
        // summed here. The 40 frames cover about 0.67 s, enough for a window to open and close.
        for (int frame = 0; frame < 40; ++frame) {
            level.step();
            elapsed += 1.0f / 60.0f;
            behaviour.onStateUpdate(anim, state.info, 0);
            if (p.meleeshot && on < 0.0f) on = elapsed;
            if (!p.meleeshot && on >= 0.0f && off < 0.0f) off = elapsed;
        }
        // A threshold can fall anywhere within a frame, so the edge may be seen up to one frame
        // late. The small extra amount covers the rounding in the summed time.
        EXPECT_NEAR(on, timing.shotOn, 1.0f / 60.0f + 1e-4f);
        EXPECT_NEAR(off, timing.shotOff, 1.0f / 60.0f + 1e-4f);
        EXPECT_EQ(p.aimH, timing.aimAfter);
        EXPECT_EQ(behaviour.timer, -1.0f);
        EXPECT_EQ(p.shot, 0.0f);
    }
}

TEST(PlayerStateBehaviours, TheLaserFollowsTheAimWhileItsStatePlays) {
    Level level;
    Player1Controls& p = *level.p;
    ASSERT_TRUE(p.laser);
    Animator& anim = *p.object().getComponent<Animator>();
    FakeState aim("Aim.Shoot");
    player::UseLaserAimFollow behaviour;
    p.laser->useAimFollow = false;  // his standing aim's own state may hold it already
    behaviour.onStateUpdate(anim, aim.info, 0);
    EXPECT_TRUE(p.laser->useAimFollow);
    behaviour.onStateExit(anim, aim.info, 0);
    EXPECT_FALSE(p.laser->useAimFollow);
}

TEST(PlayerStateBehaviours, AStunLocksHimOnlyWithoutAGrip) {
    Level level;
    Player1Controls& p = *level.p;
    Animator& anim = *p.object().getComponent<Animator>();
    FakeState stun("Hit.Stun");
    player::Stuned behaviour;
    // Entering and updating are both tried at each stage of the grip, as either could set the
    // locks.
    for (const int stage : {1, 2}) {
        p.KumiKataStage = stage;
        behaviour.onStateEnter(anim, stun.info, 0);
        behaviour.onStateUpdate(anim, stun.info, 0);
        EXPECT_FALSE(p.actualLockMovement || p.actualLockAim) << "stage " << stage;
    }
    p.KumiKataStage = 0;
    behaviour.onStateEnter(anim, stun.info, 0);
    EXPECT_TRUE(p.actualLockMovement && p.actualLockAim);
    p.KumiKataStage = 1;
    // Leaving the stun clears the locks only at stage 0. The first exit happens at stage 1 and
    // must leave them, and the second, after the stage is put back, releases them.
    behaviour.onStateExit(anim, stun.info, 0);
    EXPECT_TRUE(p.actualLockMovement && p.actualLockAim) << "a stun ending during a grip leaves the locks";
    p.KumiKataStage = 0;
    behaviour.onStateExit(anim, stun.info, 0);
    EXPECT_FALSE(p.actualLockMovement || p.actualLockAim);
}

TEST(PlayerStateBehaviours, TheMovementLocksHoldEveryFrameOfTheirState) {
    for (const bool unlock : {false, true}) {
        SCOPED_TRACE(unlock ? "unlockmoveaimshoot" : "LockMoveAimShoot");
        Level level;
        Player1Controls& p = *level.p;
        Animator& anim = *p.object().getComponent<Animator>();
        FakeState state("Melee.GripRight", true);
        player::LockMoveAimShoot lock;
        player::unlockmoveaimshoot free;
        // The two behaviours are different types, so the conditional needs one side cast to their
        // common base before it can yield a reference to either.
        platform::StateBehaviour& b = unlock ? static_cast<platform::StateBehaviour&>(free) : lock;
        // Both start locked, so the unlocking behaviour has something to clear and the other has
        // to leave them standing.
        p.lockaim = p.lockshot = true;
        b.onStateEnter(anim, state.info, 0);
        for (int frame = 0; frame < 30; ++frame) {
            p.Movement = 0.7f;  // a walk asked for every frame stays unanswered
            level.step();
            EXPECT_EQ(p.z, 0.0f) << "frame " << frame;
            // The update comes after the step because each call holds only the next one. Entering
            // covers the first frame, and every later frame is covered by the call made here at
            // the end of the frame before.
            b.onStateUpdate(anim, state.info, 0);
        }
        EXPECT_EQ(p.lockaim, !unlock);
        EXPECT_EQ(p.lockshot, !unlock);
        // Outside the state the lock lasts one update.
        level.step(2);
        EXPECT_NE(p.z, 0.0f);
    }
}

TEST(PlayerStateBehaviours, SlowMotionPlaysAQuarterOfAQuarteredWorld) {
    Level level;
    Player1Controls& p = *level.p;
    Animator& anim = *p.object().getComponent<Animator>();
    FakeState state("Melee.GripRight", true);
    player::Animator_SlowMotion behaviour;
    p.TurnOnFocus();
    level.step(2);
    ASSERT_TRUE(p.focusOn);
    behaviour.onStateEnter(anim, state.info, 0);
    // The animator's quarter speed comes on top of the world's quarter time scale, so the
    // animation advances at a sixteenth of real time.
    EXPECT_EQ(anim.speed(), 0.25f);
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 0.25f);
    p.focusOn = false;
    behaviour.onStateUpdate(anim, state.info, 0);
    EXPECT_EQ(anim.speed(), 1.0f);
    // Focus is on again when the state is left, so the exit has to restore full speed by itself
    // and cannot rely on focus having ended.
    p.focusOn = true;
    behaviour.onStateUpdate(anim, state.info, 0);
    behaviour.onStateExit(anim, state.info, 0);
    EXPECT_EQ(anim.speed(), 1.0f);
}

TEST(PlayerStateBehaviours, TheCapsuleIsShortOnlyInALoopingState) {
    Level level;
    Player1Controls& p = *level.p;
    Animator& anim = *p.object().getComponent<Animator>();
    auto& capsule = *p.object().getComponent<CapsuleCollider>();
    player::ColliderSize behaviour;
    FakeState once("Melee.ThrowRight", false);
    // Updating in a state that does not loop keeps the full height, so a throw passing through
    // does not shrink him.
    behaviour.onStateUpdate(anim, once.info, 0);
    EXPECT_FLOAT_EQ(capsule.height(), 3.670564f);
    FakeState pin("Melee.PinRight", true);
    behaviour.onStateUpdate(anim, pin.info, 0);
    EXPECT_FLOAT_EQ(capsule.height(), 1.7f);
    // Half of 1.7 is 0.85. Shortening the capsule without lowering its centre would lift its lower
    // end off the ground.
    EXPECT_FLOAT_EQ(capsule.center().y, 0.85f) << "the short capsule keeps its foot on the ground";
    behaviour.onStateExit(anim, pin.info, 0);
    EXPECT_FLOAT_EQ(capsule.height(), 3.670564f);
    EXPECT_FLOAT_EQ(capsule.center().y, 3.670564f * 0.5f);
}
