// The gunman's body under fire: hit reactions, hit boxes on the shot plane, the tall head box of
// an upper-floor gunman, a kill's ragdoll, loose gun and removal, a grab's ammunition gift, and
// the loose gun's pick-up rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "content/character_layers.h"
#include "content/gunman.h"
#include "content/gunman_behaviour.h"
#include "content/hitman.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "enemy/PistolItemScript.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_module.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/gunman_range.h"

using namespace platform;
using enemy::EnemyControls;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The range with the hitman's gear, and the ways a test looks at a kill.
struct Yard : test_support::GunmanRange {
    Yard() : GunmanRange({.shootingGear = true}) {}

    // What the hitman's shot does at a kill, without the shot.
    void kill(EnemyControls& g) {
        g.isdead = true;
        g.object().getComponent<enemy::EnemyPhysicsScript>()->RDKinematic = false;
        g.object().getComponent<Rigidbody>()->setUseGravity(false);
        g.object().getComponent<CapsuleCollider>()->setTrigger(true);
    }

    int plays(const std::string& clip) {
        int n = 0;
        for (const PlayRecord& r : harness.engine().service<AudioModule>()->played()) n += r.clip == clip ? 1 : 0;
        return n;
    }

    std::vector<enemy::PistolItemScript*> looseGuns() { return harness.scene().findObjectsOfType<enemy::PistolItemScript>(); }
};

Object* liveObject(const Ref<Object>& o) { return o.get(); }

}  // namespace

// ---- Hit reactions -----------------------------------------------------------------------------------

TEST(GunmanHit, AHitFlagsOneFrameThenLocksReadinessForEightTenthsOfASecond) {
    for (bool limb : {true, false}) {
        SCOPED_TRACE(limb ? "limb" : "body");
        Yard yard;
        EnemyControls& g = yard.place(5.0f);
        yard.harness.step();
        // Started on the hitman's controller, as his shot does.
        yard.player->startSequence(limb ? g.GotHitInLimb() : g.GotHitInBody());
        EXPECT_TRUE(limb ? g.weGotHitInLimb : g.weGotHitInBody);
        EXPECT_FALSE(g.lockEnemyReady);
        yard.harness.step();
        EXPECT_FALSE(limb ? g.weGotHitInLimb : g.weGotHitInBody);
        EXPECT_TRUE(g.lockEnemyReady);
        int frames = 0;
        while (g.lockEnemyReady && frames < 100) {
            yard.harness.step();
            ++frames;
        }
        EXPECT_NEAR(float(frames) * kFrame, EnemyControls::kHitLockSeconds, 1.5f * kFrame);
    }
}

TEST(GunmanHit, AGunmanRemovedDuringItsHitReactionLeavesTheSequenceHarmless) {
    Yard yard;
    EnemyControls& g = yard.place(5.0f);
    yard.harness.step();
    yard.player->startSequence(g.GotHitInBody());
    yard.harness.scene().destroy(g.object());
    yard.harness.step(60);  // the reaction's waits end after its gunman is gone
    EXPECT_EQ(yard.harness.scene().findObjectOfType<EnemyControls>(), nullptr);
}

// ---- Hit boxes ---------------------------------------------------------------------------------------

TEST(GunmanHitBoxes, FollowTheirPartsOnTheShotPlane) {
    Yard yard;
    EnemyControls& g = yard.place(5.0f);
    yard.harness.step(30);
    const auto centre = [](const Ref<Object>& part) { return part->getComponent<Collider>()->bounds().center(); };
    // Placed from the parts' pose when the gunman's update ran, before this frame's animation.
    const Vec3 head = g.headC->position();
    EXPECT_NEAR(head.z, 0.0f, 1e-4f);
    EXPECT_NEAR(head.x, centre(g.head).x, 0.2f);
    EXPECT_NEAR(head.y, centre(g.head).y, 0.2f);
    EXPECT_NEAR(g.chestC->position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(g.betweenupperlegs, (centre(g.leftupperleg).x + centre(g.rightupperleg).x) * 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(g.upperlegC->position().x, g.betweenupperlegs);
    EXPECT_FLOAT_EQ(g.lowerlegC->position().x, g.betweenlowerlegs);
    EXPECT_NEAR(g.lowerlegC->position().z, 0.0f, 1e-4f);
}

TEST(GunmanHitBoxes, AnUpperFloorGunmanNearAHitmanBelowShowsOneTallHeadBox) {
    struct Case {
        float distance;
        bool tall;
    };
    // From 4 (tall) to 6 (normal) and back to 4; at exactly 5 the last shape stays.
    const Case steps[] = {{6.0f, false}, {5.0f, false}, {4.0f, true}, {5.0f, true}, {6.0f, false}};
    Yard yard;
    EnemyControls& g = yard.place(0.0f);
    g.object().getComponent<Rigidbody>()->setKinematic(true);
    Object& mark = yard.harness.scene().createObject("chestMark");
    yard.harness.step();
    g.playerchest = mark;  // the distance is measured to this point
    g.Verticality = 2;
    auto* head = g.headC->getComponent<BoxCollider>();
    for (const Case& c : steps) {
        SCOPED_TRACE(c.distance);
        mark.setPosition(Vec3(g.object().position().x - c.distance, 2.0f, 0.0f));
        yard.harness.step();
        ASSERT_FLOAT_EQ(g.distance, c.distance);
        EXPECT_FLOAT_EQ(head->center().y, c.tall ? -1.6f : 0.0f);
        EXPECT_FLOAT_EQ(head->size().x, c.tall ? 1.3f : 0.65f);
        EXPECT_FLOAT_EQ(head->size().y, c.tall ? 3.0f : 0.58f);
        EXPECT_EQ(g.chestC->activeSelf(), !c.tall);
        EXPECT_EQ(g.lowerlegC->activeSelf(), !c.tall);
    }
}

// ---- Death -------------------------------------------------------------------------------------------

TEST(GunmanDeath, AKillFallsAsARagdollDropsOneGunAndIsRemovedThreeSecondsLater) {
    Yard yard;
    EnemyControls& g = yard.place(5.0f);
    yard.harness.step(20);
    const Ref<Object> body(g.object());
    const Ref<Object> gun = g.EnemysGun;
    yard.kill(g);
    yard.harness.step();

    // The ragdoll: animation off, every skeleton body simulated at 5 units of mass.
    auto* physics = g.object().getComponent<enemy::EnemyPhysicsScript>();
    ASSERT_FALSE(physics->ragdollbodies.empty());
    EXPECT_FALSE(g.object().getComponent<Animator>()->enabled());
    for (const Ref<Rigidbody>& part : physics->ragdollbodies) {
        EXPECT_FALSE(part->isKinematic());
        EXPECT_FLOAT_EQ(part->mass(), enemy::EnemyPhysicsScript::kRagdollPartMass);
    }
    // Hit boxes off, forearms on, body parts tagged, the capsule out of the way, all motion held.
    for (const Ref<Object>* box : {&g.headC, &g.chestC, &g.crotchC, &g.upperlegC, &g.lowerlegC}) {
        EXPECT_FALSE((*box)->activeSelf());
    }
    EXPECT_TRUE(g.leftlowerarm->getComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(g.rightlowerarm->getComponent<CapsuleCollider>()->enabled());
    EXPECT_EQ(g.leftupperleg->tag(), "LeftUpperleg");
    EXPECT_FALSE(g.object().getComponent<CapsuleCollider>()->enabled());
    EXPECT_EQ(g.object().getComponent<Rigidbody>()->constraints(), uint32_t(kFreezeAll));

    // One loose gun at depth 0, and the held one gone.
    EXPECT_FALSE(liveObject(gun));
    const auto guns = yard.looseGuns();
    ASSERT_EQ(guns.size(), 1u);
    // The shot's push, as the hitman's kill gives it, throws the body down.
    const float hipsBefore = g.crotch->position().y;
    g.chest->getComponent<Rigidbody>()->addImpulse(Vec3(250.0f, 0.0f, 0.0f));
    yard.harness.step(60);
    EXPECT_EQ(yard.looseGuns().size(), 1u) << "exactly one gun per death";
    EXPECT_NEAR(yard.looseGuns()[0]->object().position().z, 0.0f, 1e-3f);
    EXPECT_LT(g.crotch->position().y, hipsBefore - 0.5f) << "the body falls";

    // Removed 3 s after death: the gun after 3 s of its own, the body when its clock reaches 3.
    yard.harness.step(60 + 50);
    EXPECT_TRUE(liveObject(body)) << "still there before 3 s";
    yard.harness.step(20);
    EXPECT_FALSE(liveObject(body));
    EXPECT_TRUE(yard.looseGuns().empty()) << "a gun nobody takes is gone after 3 s";
}

TEST(GunmanDeath, AGrabbedGunmanGivesAFullMagazineOnceDropsNoGunAndStaysWhileHeld) {
    Yard yard;
    EnemyControls& g = yard.place(5.0f);
    yard.harness.step();
    yard.player->ammo = 2;
    g.inMelee = true;
    yard.harness.step();
    EXPECT_EQ(yard.player->ammo, 7);
    EXPECT_EQ(yard.plays("pickup"), 1);
    EXPECT_FALSE(g.meleeAmmoBoolSwitch);
    yard.player->ammo = 3;
    yard.harness.step(3);
    EXPECT_EQ(yard.player->ammo, 3) << "once per gunman";

    // Killed while held: no loose gun, no removal clock until he is let go.
    const Ref<Object> body(g.object());
    yard.kill(g);
    yard.harness.step(60 * 4);
    EXPECT_TRUE(yard.looseGuns().empty());
    EXPECT_TRUE(liveObject(body));
    EXPECT_FLOAT_EQ(g.d, 0.0f);
    g.inMelee = false;
    yard.harness.step(60 * 3 + 2);
    EXPECT_FALSE(liveObject(body));
}

// ---- The loose gun -----------------------------------------------------------------------------------

TEST(LooseGun, PickUpByMagazinesAndTheAmmunitionUpgrade) {
    struct Case {
        int clipsBefore;
        bool ammoUp;
        int clipsAfter;
        int sounds;
        bool taken;
    };
    const Case cases[] = {
        {0, false, 1, 1, true}, {1, false, 1, 0, false}, {2, false, 2, 0, false},
        {0, true, 2, 2, true},  {1, true, 2, 1, true},   {2, true, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipsBefore) + " magazines" + (c.ammoUp ? ", Ammo Up" : ""));
        Yard yard;
        yard.player->clips = c.clipsBefore;
        yard.player->ammoUnlocked = c.ammoUp;
        // Dropped onto the hitman's shoulders.
        Object& item = yard.harness.scene().instantiate(*yard.gunman.gunItem, Vec3(0.0f, 4.2f, 0.0f), kQuatIdentity);
        const Ref<Object> gun(item);
        int frames = 0;
        while (gun && frames < 60 && yard.player->clips == c.clipsBefore) {
            yard.harness.step();
            ++frames;
        }
        yard.harness.step(10);
        EXPECT_EQ(yard.player->clips, c.clipsAfter);
        EXPECT_EQ(yard.plays("pickup"), c.sounds);
        EXPECT_EQ(!gun, c.taken);
    }
}

TEST(LooseGun, FlashesRedOnACopyOfItsMaterial) {
    Yard yard;
    Object& item = yard.harness.scene().instantiate(*yard.gunman.gunItem, Vec3(8.0f, 0.5f, 0.0f), kQuatIdentity);
    auto& loose = *item.getComponent<enemy::PistolItemScript>();
    const MaterialPtr templateMaterial = yard.gunman.gunItem->getComponent<enemy::PistolItemScript>()->mat;
    ASSERT_TRUE(loose.mat);
    EXPECT_NE(loose.mat, templateMaterial);
    const Vec4 before = templateMaterial->color;
    yard.harness.step(10);
    EXPECT_GT(loose.mat->color.r, 0.0f);
    EXPECT_EQ(loose.mat->color.g, 0.0f);
    EXPECT_EQ(templateMaterial->color, before) << "other guns keep their look";
}

// Shots from the hitman's chest over a grid across the gunman's body: while he lives every shot
// that meets him meets one of his five hit boxes; once dead or held, his body parts, each with
// its hit tag.
TEST(GunmanHitBoxes, ALivingGunmanIsMetOnItsBoxesADeadOrHeldOneOnItsParts) {
    struct Case {
        const char* state;
        float x;  // where he is placed: 5 stands, 12 walks in
        std::function<void(Yard&, EnemyControls&)> make;
        bool boxes;
    };
    const Case cases[] = {
        {"standing", 5.0f, [](Yard&, EnemyControls&) {}, true},
        {"walking", 12.0f, [](Yard&, EnemyControls&) {}, true},
        {"dead", 5.0f, [](Yard& y, EnemyControls& g) { y.kill(g); }, false},
        {"held", 5.0f, [](Yard&, EnemyControls& g) { g.inMelee = true; }, false},
    };
    const std::string zoneTags[] = {"Head",          "Chest",        "Crotch",        "LeftUpperarm",
                                    "RightUpperarm", "LeftLowerarm", "RightLowerarm", "LeftUpperleg",
                                    "RightUpperleg", "LeftLowerleg", "RightLowerleg"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Yard yard;
        EnemyControls& g = yard.place(c.x);
        yard.harness.step(20);
        c.make(yard, g);
        yard.harness.step(2);
        const Object* boxes[] = {liveObject(g.headC), liveObject(g.chestC), liveObject(g.crotchC), liveObject(g.upperlegC),
                                 liveObject(g.lowerlegC)};
        auto& physics = *yard.harness.engine().service<PhysicsWorld>();
        const Vec3 from = yard.player->player1chest->position();
        const float at = g.object().position().x;
        int met = 0;
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 40; ++j) {
                const Vec3 target(at - 1.0f + 0.1f * float(i), 0.1f * float(j), 0.0f);
                RaycastHit hit;
                if (!physics.raycast(from, target - from, 100.0f, layerBit(10) | layerBit(15), hit)) continue;
                const Object* struck = hit.object.get();
                if (struck == nullptr || &const_cast<Object*>(struck)->root() != &g.object()) continue;
                ++met;
                const bool isBox = std::find(std::begin(boxes), std::end(boxes), struck) != std::end(boxes);
                EXPECT_EQ(isBox, c.boxes) << struck->name() << " at " << target.x << ", " << target.y;
                if (!c.boxes) {
                    EXPECT_NE(std::find(std::begin(zoneTags), std::end(zoneTags), struck->tag()), std::end(zoneTags))
                        << struck->name() << " is tagged " << struck->tag();
                }
            }
        }
        EXPECT_GT(met, 50) << "the grid covers the gunman";
    }
}

// Shot while walking in, a gunman keeps his walking speed on the way down. He must come to rest
// on the floor before his removal 3 s later, not slide along it the whole time (every part
// asleep or slower than 0.15 units/s, as a ragdoll at rest; none sunk into the floor), whichever
// way the shot throws his head.
TEST(GunmanDeath, ShotWhileWalkingInHeComesToRestOnTheFloorBeforeHisRemoval) {
    for (const float side : {1.0f, -1.0f}) {
        for (const float push : {50.0f, 200.0f, 350.0f}) {
            SCOPED_TRACE("from x = " + std::to_string(26.0f * side) + ", a push of " + std::to_string(push) + " on the head");
            Yard yard;
            EnemyControls& g = yard.place(26.0f * side, [](EnemyControls& c) { c.longDistanceFromPlayer = true; });
            yard.harness.step(40);
            ASSERT_GT(std::fabs(g.object().getComponent<Rigidbody>()->velocity().x), 5.0f) << "walking in";
            yard.kill(g);
            g.head->getComponent<Rigidbody>()->addImpulse(Vec3(side * push, 0.0f, 0.0f));
            const auto& parts = g.object().getComponent<enemy::EnemyPhysicsScript>()->ragdollbodies;
            float lowest = 1.0e9f;
            for (int frame = 0; frame < 170; ++frame) {  // 2.8 s: removed at 3
                yard.harness.step();
                for (const Ref<Rigidbody>& part : parts) lowest = std::min(lowest, part->position().y);
            }
            for (const Ref<Rigidbody>& part : parts) {
                EXPECT_TRUE(part->isSleeping() || glm::length(part->velocity()) < 0.15f)
                    << part->object().name() << " still moves at " << glm::length(part->velocity());
            }
            EXPECT_GT(lowest, -0.1f) << "a part sank into the floor";
        }
    }
}
