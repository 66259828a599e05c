// The gunman on a floor with the real hitman: walking in and stopping, readiness, the shot clock,
// the damage a hit does, shots from point blank, walking again, and the look that follows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/character_layers.h"
#include "content/gunman.h"
#include "content/gunman_behaviour.h"
#include "content/hitman.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyMecaGunScript.h"
#include "enemy/EnemyPhysicsScript.h"
#include "enemy/EnemyStateBehaviours.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_module.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/gunman_range.h"

using namespace platform;
using enemy::EnemyControls;

namespace {

// Steps a simulated range frame by frame and checks the gunman's fields, body, sounds and animator
// parameters against the hitman he faces. Apart from the damage band table, which is checked
// without a scene, each test builds its own Range, places its gunmen with the slot or spawn flags
// they need, and then either steps a fixed number of frames or waits on a condition. Timed
// expectations are frame counts at 60 frames per second, so 15 frames stand for 0.25 s. Several
// tests overwrite fields between steps to isolate one rule, and such a write has to come before
// the step that should react to it.
constexpr float kFrame = 1.0f / 60.0f;

// The range with the chest to aim at and a way to wait for a condition.
struct Range : test_support::GunmanRange {
    Range() : GunmanRange(test_support::RangeOptions{}) {}

    Vec3 chest() const { return player->player1chest->position(); }

    // Steps until the condition holds; returns the frames taken, or -1 after `limit` frames.
    int stepUntil(const std::function<bool()>& done, int limit) {
        // The first check comes after a step, so a condition that already holds still costs one
        // frame and returns 1. Callers can therefore treat any result above 0 as success. The
        // condition runs exactly once per frame, which lets some tests gather state inside it.
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace

// ---- Approach, stop and readiness ---------------------------------------------------------------

TEST(GunmanApproach, WalksInStopsAtItsSlotDistanceAndGetsReadyAfterItsDelay) {
    struct Case {
        const char* name;
        float spawnX;
        bool nearSlot;
        float stopDistance;
        int readyFrames;
        int side;
    };
    // The near slot stops inside 3.5 units and is ready 15 frames (0.25 s) later; the far slot
    // stops inside 7 and needs 100 frames (about 1.67 s). The two rows also cover both sides, so a
    // sign error in walking or facing shows up in one of them.
    const Case cases[] = {
        {"near slot from the right", 12.0f, true, 3.5f, 15, 1},
        {"far slot from the left", -12.0f, false, 7.0f, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        // The side and slot flags are set before the first step, because that step already has to
        // give the side, the intent and the walking value checked below.
        EnemyControls& g = range.place(c.spawnX, [&](EnemyControls& e) {
            (c.side > 0 ? e.isSpawnedright : e.isSpawnedleft) = true;
            (c.nearSlot ? e.shortDistanceFromPlayer : e.longDistanceFromPlayer) = true;
        });
        range.harness.step();
        EXPECT_EQ(g.SIDE_SPAWNED, c.side);
        // The intent points towards the hitman, against the spawn side: spawned at +12 with side
        // 1, he gets z = -1 and a walking value of -0.25.
        EXPECT_FLOAT_EQ(g.z, -float(c.side));
        EXPECT_FLOAT_EQ(g.control, -0.25f * float(c.side));
        EXPECT_FALSE(g.enemyready);

        // 50 units per walking value: 12.5 units per second.
        const float x0 = g.object().position().x;
        // Fifteen frames at 12.5 units per second cover 3.125 units. Starting from about 12, he is
        // then still some 8.7 units out, so neither slot's stop cuts the measurement short.
        range.harness.step(15);
        EXPECT_NEAR(std::fabs(g.object().position().x - x0), 12.5f * 15.0f * kFrame, 0.3f);

        ASSERT_GT(range.stepUntil([&] { return g.z == 0.0f; }, 120), 0) << "never stopped";
        // One frame of walking covers about 0.21 units, so a stop at the first frame inside the
        // limit lands well within the half unit allowed here. A lower distance would mean he
        // reacted several frames late.
        EXPECT_LT(g.distance, c.stopDistance);
        EXPECT_GT(g.distance, c.stopDistance - 0.5f);
        EXPECT_FALSE(c.side > 0 ? g.isSpawnedright : g.isSpawnedleft) << "the spawn flag is spent at the stop";
        EXPECT_EQ(g.object().getComponent<Rigidbody>()->constraints(), uint32_t(kFreezeAll));
        EXPECT_FALSE(g.enemyready);
        EXPECT_EQ(g.faceleft, c.side > 0) << "faces the hitman";
        EXPECT_EQ(g.faceright, c.side < 0) << "faces the hitman";

        // The count starts at the frame in which the stop was seen, and it is compared exactly: a
        // delay that starts or ends one frame off fails.
        EXPECT_EQ(range.stepUntil([&] { return g.enemyready; }, 300), c.readyFrames);
        EXPECT_EQ(g.object().position().z, 0.0f);
        // Every frame stopped started waits of its own: a gunman made unready is ready again at
        // the next frame, when the wait started one frame after the first ends.
        g.enemyready = false;
        range.harness.step();
        EXPECT_TRUE(g.enemyready);
    }
}

// He starts at 3 units, already inside the near slot's 3.5, so he becomes ready without a walk.
// The test then moves the hitman instead of the gunman to break the distance.
TEST(GunmanApproach, WalksAgainWhenTheHitmanGetsMoreThanEightUnitsAway) {
    Range range;
    EnemyControls& g = range.place(3.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
    ASSERT_GT(range.stepUntil([&] { return g.enemyready; }, 60), 0);

    // From x = 3 to x = -6 is 9 units, just past the limit of 8 at which a stopped gunman sets off
    // again.
    range.hitman->setPosition(Vec3(-6.0f, 0.0f, 0.0f));
    range.harness.step();
    EXPECT_GT(g.distance, 8.0f);
    EXPECT_FALSE(g.enemyready);
    EXPECT_FLOAT_EQ(g.z, -1.0f);
    // The full freeze of the stop has to be reduced to rotation only, or the body could not move
    // although its intent says walk.
    EXPECT_EQ(g.object().getComponent<Rigidbody>()->constraints(), uint32_t(kFreezeRotation));

    bool unreadyWhileWalking = true;
    // The walk from 9 units down to 3.5 takes about 27 frames, longer than the 15-frame ready
    // delay, so waits begun at the first stop run out on the way. The frame of the new stop
    // returns before the sample is taken, so only walking frames are judged.
    ASSERT_GT(range.stepUntil(
                  [&] {
                      if (g.z == 0.0f) return true;
                      unreadyWhileWalking = unreadyWhileWalking && !g.enemyready;
                      return false;
                  },
                  120),
              0)
        << "never stopped again";
    EXPECT_TRUE(unreadyWhileWalking) << "the delays of the earlier stop do not make a walking gunman ready";
    EXPECT_LT(g.distance, 3.5f);
    // With the hitman at -6, stopping within 3.5 units of him means ending left of zero, which
    // shows that he followed the new position.
    EXPECT_LT(g.object().position().x, 0.0f);
    EXPECT_GT(range.stepUntil([&] { return g.enemyready; }, 60), 0);
}

// An upper-floor gunman's entry is timed and not ended by a stop distance. He also becomes ready
// as he halts, without the separate delay of the ground slots.
TEST(GunmanApproach, UpperFloorEntryWalksItsTimeThenStandsReady) {
    struct Case {
        bool right;
        float x;
        float intent;
    };
    for (const Case& c : {Case{true, 12.0f, -1.0f}, Case{false, -12.0f, 1.0f}}) {
        SCOPED_TRACE(c.right ? "top right, 1.1 s" : "top left, 1.075 s");
        Range range;
        EnemyControls& g =
            range.place(c.x, [&](EnemyControls& e) { (c.right ? e.isSpawnedtopright : e.isSpawnedtopleft) = true; });
        // The walk times of 1.1 s and 1.075 s are 66 and 64.5 frames. The checks at frame 60 and
        // frame 68 lie on either side of both, so he must still walk at the first and stand ready
        // at the second.
        range.harness.step(60);  // 1 s
        EXPECT_EQ(g.Verticality, 2);
        EXPECT_FLOAT_EQ(g.z, c.intent);
        EXPECT_FALSE(g.enemyready);
        range.harness.step(8);
        EXPECT_FLOAT_EQ(g.z, 0.0f);
        EXPECT_TRUE(g.enemyready);
        EXPECT_TRUE(c.right ? g.isSpawnedtopright : g.isSpawnedtopleft) << "the top flags stay for life";
    }
}

// Between 3.5 and 8 units a near-slot gunman without a spawn flag neither closes in nor gets
// ready. The 120 frames are eight times his ready delay, so a wait wrongly started at this
// distance would have ended.
TEST(GunmanApproach, StandsUnreadyBetweenItsStopDistanceAndEightUnits) {
    Range range;
    EnemyControls& g = range.place(5.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
    range.harness.step(120);
    EXPECT_FALSE(g.enemyready);
    EXPECT_FLOAT_EQ(g.z, 0.0f);
    EXPECT_NEAR(g.object().position().x, 5.0f, 0.05f);
}

TEST(GunmanApproach, WalkingValueFollowsTheIntentByValue) {
    Range range;
    EnemyControls& g = range.place(5.0f);  // no slot: nothing changes its intent
    // A kinematic body is not driven by forces or velocity, so he stays at 5 units while the
    // intents are tried and distance plays no part in the results.
    g.object().getComponent<Rigidbody>()->setKinematic(true);
    // The size of the intent picks one of three speeds and its sign is kept: up to 0.5 gives 0.05,
    // the values 0.7 and 0.8 give 0.11, and 1 or more gives 0.25. The rows at exactly 0.5 and 1.0
    // pin which side those edges belong to.
    const std::pair<float, float> rows[] = {{-1.5f, -0.25f}, {-1.0f, -0.25f}, {-0.7f, -0.11f}, {-0.5f, -0.05f},
                                            {-0.2f, -0.05f}, {0.0f, 0.0f},    {0.3f, 0.05f},   {0.5f, 0.05f},
                                            {0.8f, 0.11f},   {1.0f, 0.25f},   {2.0f, 0.25f}};
    for (auto [intent, expected] : rows) {
        g.z = intent;
        range.harness.step();
        EXPECT_FLOAT_EQ(g.control, expected) << "z = " << intent;
        EXPECT_EQ(g.standing, intent == 0.0f) << "z = " << intent;
    }
}

// ---- The shot clock -----------------------------------------------------------------------------

TEST(GunmanShotClock, FirstShotSoonAfterReadinessThenEachShotDrawsFromANarrowingWindow) {
    Range range;
    range.player->GodMode = true;
    range.player->focusOn = true;         // the shots sound at the slow-motion pitch
    range.player->UnlimitedFocus = true;  // the meter would run dry and end the focus
    EnemyControls& g = range.place(3.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
    ASSERT_GT(range.stepUntil([&] { return g.enemyready; }, 60), 0);
    auto* audio = range.harness.engine().service<AudioModule>();
    // Earlier sounds are dropped so that the count at the end covers the five shots alone.
    audio->clearPlayed();

    // The first shot must come within 4 frames of readiness, far sooner than the later ones, whose
    // times are drawn from the windows below.
    const int firstShot = range.stepUntil([&] { return g.shot == 1.0f; }, 60);
    EXPECT_GT(firstShot, 0);
    EXPECT_LE(firstShot, 4);

    struct Window {
        float low;
    };
    // The lower end of the draw falls by 0.3 with each shot, from 0.99 to 0.69 to 0.39, and then
    // rests at 0.1, while the upper end stays at 1. The last row repeats 0.1 to show that the
    // floor holds.
    const Window windows[] = {{0.99f}, {0.69f}, {0.39f}, {0.1f}, {0.1f}};
    for (size_t i = 0; i < std::size(windows); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        // The wait above already ended on the first shot's frame, so only later rounds wait again.
        // Waiting in round 0 as well would skip that shot and shift every window by one.
        if (i > 0) {
            ASSERT_GT(range.stepUntil([&] { return g.shot == 1.0f; }, 400), 0);
        }
        EXPECT_FLOAT_EQ(range.master->enemyDamage, windows[i].low);
        EXPECT_GE(g.randomShotTime, windows[i].low);
        EXPECT_LE(g.randomShotTime, 1.0f);
        EXPECT_FALSE(g.fireInc);
        // The shot frame ends the charging and leaves the timer 0.1 below the drawn time, so a
        // draw of 0.8 puts it at 0.7.
        EXPECT_FLOAT_EQ(g.firetimer, g.randomShotTime - 0.1f);
        EXPECT_TRUE(g.shotbool);
        range.harness.step();
        EXPECT_EQ(g.shot, 0.0f) << "a shot lasts one frame";
        EXPECT_TRUE(g.fire);
        EXPECT_TRUE(g.muzzle->isAlive()) << "the muzzle flash plays";
    }
    // The loop takes one step after its last shot, too few for a sixth, so the number of sounds
    // must equal the number of rows.
    ASSERT_EQ(audio->played().size(), std::size(windows)) << "one sound per shot";
    for (const PlayRecord& r : audio->played()) {
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the clip name begins with enemyShot.
        EXPECT_EQ(r.clip.rfind("enemyShot", 0), 0u) << r.clip;
        EXPECT_FLOAT_EQ(r.pitch, enemy::EnemyMecaGunScript::kSlowMotionPitch);
    }
}

TEST(GunmanShotClock, FarGunmanChargesFasterWithoutItsPartnerAndAgainFromWaveEleven) {
    struct Case {
        bool partnerPresent;
        int wave;
        float unitsPerSecond;
    };
    // With the partner present the wave makes no difference. Alone, the rate is 5/6 up to wave 10
    // and 11/6 from wave 11; the rows for 10 and 11 pin that step.
    const Case cases[] = {
        {true, 5, 1.0f / 3.0f},  {false, 5, 5.0f / 6.0f},   {false, 10, 5.0f / 6.0f},
        {true, 11, 1.0f / 3.0f}, {false, 11, 11.0f / 6.0f}, {false, 30, 11.0f / 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + (c.partnerPresent ? " with partner" : " alone"));
        Range range;
        range.player->GodMode = true;
        EnemyControls& partner = range.place(3.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
        // Placed at 6 units, he is already inside the far slot's stop distance of 7 and does not
        // need to walk before he can charge.
        EnemyControls& g = range.place(6.0f, [](EnemyControls& e) { e.longDistanceFromPlayer = true; });
        range.harness.step();
        range.master->WAVE_COUNT = c.wave;
        // The partner is looked up through this array entry. The near gunman stands in the scene
        // in every row, so only the entry decides whether the far one counts as alone.
        range.master->ARRBottomRight[0] = c.partnerPresent ? &partner.object() : nullptr;
        g.SIDE_SPAWNED = 1;
        g.enemyready = true;
        g.fireInc = true;
        g.firetimer = 0.5f;
        // A draw far out of reach keeps any shot from resetting the timer. Sixty frames are one
        // second, so the rise from 0.5 equals the rate itself: alone at wave 5 it ends near 1.333.
        g.randomShotTime = 1000.0f;  // charging only
        range.harness.step(60);
        EXPECT_NEAR(g.firetimer - 0.5f, c.unitsPerSecond, 1e-3f);
    }
}

TEST(GunmanShotClock, HeldOrLockedGunmanNeitherCountsNorFires) {
    for (int which = 0; which < 2; ++which) {
        Range range;
        EnemyControls& g = range.place(3.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
        range.harness.step();
        (which == 0 ? g.lockEnemyReady : g.inMelee) = true;
        // Readiness is forced on so that the lock or the hold is the only thing left to stop the
        // clock.
        g.enemyready = true;
        const float before = g.firetimer;
        range.harness.step(120);
        // Exact equality is meant: the timer must not be touched at all during these 2 seconds,
        // not merely stay below a shot.
        EXPECT_EQ(g.firetimer, before) << (which == 0 ? "locked" : "held");
        EXPECT_EQ(g.shot, 0.0f);
        EXPECT_EQ(range.master->PLAYER_GOT_HIT_AMOUNT, 0);
    }
}

// ---- Damage on the hitman -----------------------------------------------------------------------

TEST(GunmanDamage, BandsByWaveAndSuit) {
    struct Case {
        int wave;
        enemy::DamageBand suit;
        enemy::DamageBand plain;
    };
    // The low end rises by 0.2 at wave 10 and again at wave 20, while the high end stays at 1 with
    // the suit and 2 without. The rows 9, 10 and 19, 20 pin the steps, and wave 30 shows that
    // there is no third one.
    const Case cases[] = {
        {1, {0.2f, 1.0f}, {1.0f, 2.0f}},  {9, {0.2f, 1.0f}, {1.0f, 2.0f}},  {10, {0.4f, 1.0f}, {1.2f, 2.0f}},
        {11, {0.4f, 1.0f}, {1.2f, 2.0f}}, {19, {0.4f, 1.0f}, {1.2f, 2.0f}}, {20, {0.6f, 1.0f}, {1.4f, 2.0f}},
        {21, {0.6f, 1.0f}, {1.4f, 2.0f}}, {30, {0.6f, 1.0f}, {1.4f, 2.0f}},
    };
    for (const Case& c : cases) {
        const enemy::DamageBand suit = EnemyControls::damageBand(c.wave, true);
        const enemy::DamageBand plain = EnemyControls::damageBand(c.wave, false);
        EXPECT_FLOAT_EQ(suit.low, c.suit.low) << "wave " << c.wave;
        EXPECT_FLOAT_EQ(suit.high, c.suit.high) << "wave " << c.wave;
        EXPECT_FLOAT_EQ(plain.low, c.plain.low) << "wave " << c.wave;
        EXPECT_FLOAT_EQ(plain.high, c.plain.high) << "wave " << c.wave;
    }
}

TEST(GunmanDamage, AHitRaisesTheHitCountAndTakesADrawFromTheBandOffTheHealth) {
    struct Case {
        int wave;
        bool suit;
        float health;
        bool mist;
        bool smoke;
    };
    // Without the suit a hit shows mist, and with it smoke. The last row has the suit but little
    // health: a draw of 0.6 to 1 from 2.5 leaves 1.5 to 1.9, and then both appear.
    const Case cases[] = {
        {1, false, 10.0f, true, false},
        {12, true, 10.0f, false, true},
        {25, true, 2.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + (c.suit ? " suit" : " no suit"));
        Range range;
        range.master->WAVE_COUNT = c.wave;
        range.player->suitUnlocked = c.suit;
        range.player->Health = c.health;
        EnemyControls& g = range.place(3.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
        ASSERT_GT(range.stepUntil([&] { return g.shot == 1.0f; }, 120), 0);

        EXPECT_EQ(range.master->PLAYER_GOT_HIT_AMOUNT, 1);
        const enemy::DamageBand band = EnemyControls::damageBand(c.wave, c.suit);
        // The damage is random, so it is recovered from the health lost and held against the band.
        // This works only because exactly one hit has landed, which the count above has just
        // confirmed.
        const float damage = c.health - range.player->Health;
        EXPECT_GE(damage, band.low);
        EXPECT_LE(damage, band.high);
        EXPECT_NEAR(range.player->healthHitValue, damage, 1e-5f);
        EXPECT_TRUE(range.player->bodyHit) << "the hitman's body jolt runs";
        // Asserted rather than expected, since the next line dereferences the struck object.
        ASSERT_TRUE(g.shothit.object);
        const Object& zone = *g.shothit.object;
        EXPECT_TRUE(zone.compareTag("Head") || zone.compareTag("Chest")) << zone.tag();
        // The effects are looked for beneath the struck body part, so they must have been attached
        // to it and not merely created in the scene.
        EXPECT_EQ(zone.findDeep("PinkMist") != nullptr, c.mist);
        EXPECT_EQ(zone.findDeep("SmokeBlast") != nullptr, c.smoke);

        range.harness.step(5);
        EXPECT_EQ(range.master->PLAYER_GOT_HIT_AMOUNT, 1) << "one shot, one hit";
    }
}

TEST(GunmanDamage, NeverHurtsAHitmanRightOnTheAimOrigin) {
    Range range;
    EnemyControls& g = range.place(0.0f, [](EnemyControls& e) { e.shortDistanceFromPlayer = true; });
    g.object().getComponent<Rigidbody>()->setKinematic(true);
    const Vec3 chest = range.chest();
    // The offset brings the aim origin so close to the chest that the aim vector is shorter than
    // the point-blank limit. The kinematic body keeps him from falling out of this position.
    g.object().setPosition(Vec3(chest.x + 0.3f, chest.y - 3.0f, 0.0f));
    int shots = 0;
    for (int frame = 0; frame < 600; ++frame) {
        range.harness.step();
        if (g.shot == 1.0f) ++shots;
        // Checked on every frame, so each shot counted here is known to be a point-blank one and
        // the unhurt hitman below is no accident of range.
        ASSERT_LT(glm::length(g.EnemyAim), EnemyControls::kPointBlank);
    }
    // Without a minimum of shots the checks for no damage would also pass for a gunman who never
    // fired.
    EXPECT_GE(shots, 3);
    EXPECT_EQ(range.player->Health, 10.0f);
    EXPECT_EQ(range.master->PLAYER_GOT_HIT_AMOUNT, 0);
    EXPECT_NEAR(glm::length(g.AimFollow), 1.0f, 1e-4f) << "point-blank shots follow the barrel's unit axis";
}

// ---- The look -----------------------------------------------------------------------------------

TEST(GunmanLook, AnimationParametersFollowTheFields) {
    Range range;
    EnemyControls& g = range.place(5.0f);
    range.harness.step();
    // The parameters must still reach the animator in the next step, so the copying may not depend
    // on this component being enabled.
    g.setEnabled(false);  // the fields below stay as set
    g.control = 0.11f;
    g.animH = -4.5f;
    g.animV = 1.25f;
    g.rweaim = 1;
    g.weGotHitInLimb = true;
    g.faceright = false;
    g.faceleft = true;
    // The animator gets the length of this vector, not its parts: 3 and 4 give 5.
    g.Aimmagnitude = Vec3(3.0f, 4.0f, 0.0f);
    g.standing = true;
    g.aimright = true;
    g.aimbottomright = true;
    g.aimdown = true;
    g.aimleft = true;
    g.aimbottomleft = true;
    g.fire = true;
    g.EspecialGrabRight = true;
    g.distance = 6.5f;
    g.isSpawnedtopleft = true;
    // The last three inputs come from the hitman, not the gunman: his KumiKataStage of 2 must
    // arrive as the integer ShieldMelee, the other two as Judo and MeleeKill.
    range.player->sGJudo = true;
    range.player->KumiKataStage = 2;
    range.player->meleekill = true;
    range.harness.step();

    const Animator& a = *g.object().getComponent<Animator>();
    const std::pair<const char*, float> floats[] = {
        {"Move", 0.11f}, {"Aimh", -4.5f}, {"Aimv", 1.25f}, {"AimMagnitude", 5.0f}, {"Distance", 6.5f}};
    for (auto [name, value] : floats) EXPECT_FLOAT_EQ(a.getFloat(name), value) << name;
    EXPECT_EQ(a.getInteger("Are We Aiming?"), 1);
    EXPECT_EQ(a.getInteger("ShieldMelee"), 2);
    // The false entries matter as much as the true ones: LimbHit is set while BodyHit is not, and
    // one side of the facing, grab and top spawn pairs stays off, so a swapped pair fails.
    const std::pair<const char*, bool> bools[] = {
        {"LimbHit", true},       {"BodyHit", false},       {"Grounded", true},         {"Hitground", false},
        {"HitAbove", false},     {"FaceRight", false},     {"FaceLeft", true},         {"StandingStill", true},
        {"AimRight", true},      {"AimBottomRight", true}, {"AimDown", true},          {"AimLeft", true},
        {"AimBottomLeft", true}, {"Fire", true},           {"MeleedRight", true},      {"MeleedLeft", false},
        {"Judo", true},          {"MeleeKill", true},      {"SpawnedTopRight", false}, {"SpawnedTopLeft", true},
    };
    for (auto [name, value] : bools) EXPECT_EQ(a.getBool(name), value) << name;
    EXPECT_TRUE(g.EnemysGun->getComponent<Animator>()->getBool("Fire")) << "the gun's slide follows the shot";
}

TEST(GunmanLook, SlowsWithFocusOnItsLocomotionAndStaysUnreadyWhileStunned) {
    Range range;
    EnemyControls& g = range.place(5.0f);
    const Animator& a = *g.object().getComponent<Animator>();
    range.player->focusOn = true;
    range.player->UnlimitedFocus = true;  // the meter would run dry and end the focus
    range.harness.step(3);
    EXPECT_TRUE(g.EnemyslowMotion);
    EXPECT_FLOAT_EQ(a.speed(), enemy::EnemyAnimator_SlowMotion::kSlowSpeed);

    // The flag is raised for a single step, as a real hit does, because a flag left up could start
    // the reaction again.
    g.weGotHitInBody = true;  // one frame of a body hit
    range.harness.step();
    g.weGotHitInBody = false;
    ASSERT_GT(range.stepUntil([&] { return a.currentStateInfo(0).isName("Hit.BodyHit") && !a.isInTransition(0); }, 30), 0);
    // The slowdown belongs to the animation state and not to focus alone, so a hit reaction plays
    // at full speed even in slow motion.
    EXPECT_FLOAT_EQ(a.speed(), 1.0f) << "leaving the slowed state restores speed 1 while focus is on";

    // Checked from the second frame of each hit state: a state's exit makes the gunman ready,
    // also when one stun state hands over to the next.
    bool unreadyThroughout = true;
    std::string previous;
    const int back = range.stepUntil(
        [&] {
            const AnimatorStateInfo now = a.currentStateInfo(0);
            const bool inHit = now.isName("Hit.BodyHit") || now.isName("Hit.Stun");
            // Comparing with the previous frame's name skips the first frame of each hit state,
            // when the exit of the state before may just have made him ready.
            if (inHit && !a.isInTransition(0) && now.name() == previous) {
                // The sample is taken before readiness is forced on again, so each later frame
                // shows whether the state cleared it in between.
                unreadyThroughout = unreadyThroughout && !g.enemyready;
                g.enemyready = true;  // as a ready delay ending meanwhile would
            }
            previous = now.name();
            return !inHit && !a.isInTransition(0);
        },
        600);
    ASSERT_GT(back, 0) << "never left the stun";
    EXPECT_TRUE(unreadyThroughout);
    EXPECT_TRUE(g.enemyready) << "ready again as the stun ends";
    range.harness.step(2);
    // Two more frames let the slowed locomotion state take effect again, now that the stun is over
    // and focus is still on.
    EXPECT_FLOAT_EQ(a.speed(), enemy::EnemyAnimator_SlowMotion::kSlowSpeed);
}

TEST(GunmanLook, TheGrabHoldsOnToTheTouchColliderOnTheSideOfTheGrab) {
    Range range;
    EnemyControls& g = range.place(5.0f);
    Object& touch = *g.touchCollider;
    g.EspecialGrabRight = true;
    range.harness.step();
    // The touch collider is moved in its parent's space, to one side of the gunman and turned a
    // quarter about the x axis; the left grab uses the opposite turn and an offset of its own.
    EXPECT_TRUE(approximatelyEqual(touch.localPosition(), Vec3(0.0f, -0.33f, -1.89f)));
    EXPECT_NEAR(angleBetween(touch.localRotation(), angleAxis(-90.0f, kVecRight)), 0.0f, 0.01f);
    EXPECT_EQ(touch.tag(), "inMeleeTag");
    // The right flag is deliberately left on, so this also settles which placement wins when both
    // are set.
    g.EspecialGrabLeft = true;  // with both, the left placement stays
    range.harness.step();
    EXPECT_TRUE(approximatelyEqual(touch.localPosition(), Vec3(0.0f, -0.06f, 1.62f)));
    EXPECT_NEAR(angleBetween(touch.localRotation(), angleAxis(90.0f, kVecRight)), 0.0f, 0.01f);
}

TEST(GunmanLook, TheGrabKillStateKillsAndReleasesTheHeldGunman) {
    Range range;
    EnemyControls& g = range.place(5.0f);
    range.harness.step();
    g.inMelee = true;
    // The state's script is built here and its callbacks are called by hand, so the test needs no
    // real grab and no walk through the animator to the kill state.
    enemy::EnemyMeleeAnimationScript killState;
    Animator& a = *g.object().getComponent<Animator>();
    killState.onStateEnter(a, a.currentStateInfo(0), 0);
    EXPECT_FALSE(g.isdead);
    // Entering the state alone must leave him alive; the kill comes with the first update.
    killState.onStateUpdate(a, a.currentStateInfo(0), 0);
    EXPECT_TRUE(g.isdead);
    // The release matters as much as the kill, because a dead gunman who is still held does not
    // start his removal clock.
    EXPECT_FALSE(g.inMelee);
}
