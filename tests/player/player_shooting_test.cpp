// The hitman's pistol on a range: trigger pulls, the magazine and its reload, the counters, the
// sign of an empty pistol, the shot ray's hit zones on a gunman, long shots, one round per pull,
// the muzzle phase and the gun's sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/character_layers.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "content/gunman.h"
#include "content/gunman_behaviour.h"
#include "content/hitman.h"
#include "content/shooting_gear.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "enemy/PistolItemScript.h"
#include "match/MasterScript.h"
#include "platform/audio/audio_module.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/harness.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "tests/support/gunman_range.h"

using namespace platform;
using enemy::EnemyControls;
using player::Player1Controls;

namespace {

// The shared range with the hitman's pistol gear, his shots leaving from the pistol, and his
// counters.
struct Range : test_support::GunmanRange {
    // An alias of the base's own pointer, so both names follow one value. The fields below read
    // through it and are initialised in the order they are declared, so it must stay first. The
    // base constructor has to be finished by then, because it sets the hitman and the gunman.
    Player1Controls*& p = player;
    Object* gunmanTemplate = gunman.enemy;
    // Each counter is held as a plain pointer for the checks. The `aroundHitman` hook below has to
    // have filled the hitman's fields by now, because all three are dereferenced here.
    Text* ammoText = &*p->ammoText;
    Text* clipText = &*p->clipText;
    Image* sign = &*p->noAmmoSign;

    // The counters and the sign are built in the hook, while the base is still setting up, because
    // this struct's own fields read them as soon as the base is done.
    Range()
        : GunmanRange({.shootingGear = true,
                       .gunAim = true,
                       .openingFrames = 10,  // past the first 0.1 s, in which the hitman aims right by himself
                       .aroundHitman = [](Scene& scene, Player1Controls& controls) {
                           Object& hud = scene.createObject("Hud");
                           controls.ammoText = &scene.createObject("AmmoText", &hud).addComponent<Text>();
                           controls.clipText = &scene.createObject("ClipText", &hud).addComponent<Text>();
                           controls.noAmmoSign = &scene.createObject("NoAmmoSign", &hud).addComponent<Image>();
                       }}) {}

    // A gunman standing at x, facing the hitman, that neither walks nor fires.
    EnemyControls& place(float x) {
        Object& copy = harness.scene().instantiate(*gunmanTemplate, Vec3(x, 0.0f, 0.0f), eulerToQuat({0.0f, 90.0f, 0.0f}));
        // Kinematic, so gravity and contacts leave him where he was put and the distances in the
        // tests hold.
        copy.getComponent<Rigidbody>()->setKinematic(true);
        auto& c = *copy.getComponent<EnemyControls>();
        return c;
    }

    // A small target with a tag, carried by a gunman, high above his head and the hitman's line.
    Object& zone(EnemyControls& carrier, const std::string& tag, const Vec3& at) {
        // The box is a child of the gunman, so a hit on it can be credited to him, while its own
        // tag decides the zone. With edges of 0.4, a box at x 4.5 reaches from 4.3 to 4.7.
        Object& box = harness.scene().createObject("zone " + tag, &carrier.object());
        box.setTag(tag);
        box.setLayer(match::kLayerEnemyParts);
        box.setPosition(at);
        box.addComponent<BoxCollider>(Vec3(0.4f, 0.4f, 0.4f)).setTrigger(true);
        return box;
    }

    // Points the aim stick so that the shot ray runs from the aim origin to the point.
    void aimAt(const Vec3& target) {
        // The ray starts 3 units above the hitman's position. Only x and y reach the stick, so a
        // target must lie in his own z plane. From the origin, a target at (4.5, 7, 0) gives 4.5
        // across and 4 up; the length is not normalised here.
        const Vec3 dir = target - (p->object().position() + Vec3(0.0f, 3.0f, 0.0f));
        p->aimH = dir.x;
        p->aimV = dir.y;
        harness.step(2);  // the aim vectors follow the stick in the hitman's own update
    }

    // Fires without going through the input. The sequence runs to its first wait as soon as it is
    // started, and the one step then lets the hitman's update serve the pull. Call `aimAt` first,
    // since the fire button needs an aim.
    void pull() {
        p->startSequence(p->FireShotCoRo());
        harness.step();
    }

    // Counts exact clip names over everything recorded since the start or the last `clearPlayed`,
    // so a test that wants one pull's sounds has to begin from an empty record.
    int plays(const std::string& clip) {
        int n = 0;
        for (const PlayRecord& r : harness.engine().service<AudioModule>()->played()) n += r.clip == clip ? 1 : 0;
        return n;
    }
};

}  // namespace

// ---- Hit zones --------------------------------------------------------------------------------------

TEST(PlayerShotZones, EachZoneTakesItsHealthAndCountsItsHitAndKill) {
    // One row holds the gunman's state before a single shot, then his state and the match counters
    // after it. The counters start at 0 in each row, so the expected counts are also the changes.
    struct Case {
        const char* tag;
        int limbBefore;
        int bodyBefore;
        bool deadBefore;
        int limbAfter;
        int bodyAfter;
        bool dead;
        int limbShots;
        int bodyShots;
        int headshots;
        int kills;
        float score;
    };
    // In the second row limb health goes from 1 to 0: one limb shot, one kill and 5 points, the
    // same 5 as for a limb shot that does not kill. A chest shot takes body health from 1 to 0 for
    // 15 points, while a headshot kills and leaves both healths as they were.
    const Case cases[] = {
        {"LeftUpperarm", 2, 1, false, 1, 1, false, 1, 0, 0, 0, 5.0f},
        {"RightLowerleg", 1, 1, false, 0, 1, true, 1, 0, 0, 1, 5.0f},  // the second limb shot kills
        {"Chest", 2, 1, false, 2, 0, true, 0, 1, 0, 1, 15.0f},
        {"Abdomen", 2, 1, false, 2, 0, true, 0, 1, 0, 1, 15.0f},
        {"Crotch", 2, 1, false, 2, 0, true, 0, 1, 0, 1, 15.0f},
        {"Head", 2, 1, false, 2, 1, true, 0, 0, 1, 1, 50.0f},
        {"Bone", 2, 1, false, 2, 1, false, 0, 0, 0, 0, 0.0f},  // a hit on that gunman and nothing else
        {"Bone", 0, 1, false, 0, 1, true, 0, 0, 0, 1, 0.0f},   // finishes a gunman already below 1
        {"Chest", 2, 1, true, 2, 0, true, 0, 1, 0, 0, 0.0f},   // a dead gunman: health and hit count only
        {"Head", 2, 1, true, 2, 1, true, 0, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at limb " + std::to_string(c.limbBefore) + (c.deadBefore ? ", dead" : ""));
        // A new range for each row, so no counter, score or body carries over from the row before.
        Range range;
        EnemyControls& g = range.place(5.0f);
        g.limbHealth = c.limbBefore;
        g.bodyHealth = c.bodyBefore;
        g.isdead = c.deadBefore;
        // Half a unit nearer than the gunman at x 5 and well above him, so the ray meets the box
        // and not a part of his body.
        const Vec3 at(4.5f, 7.0f, 0.0f);
        range.zone(g, c.tag, at);
        range.aimAt(at);
        range.pull();

        // Both fields must name the gunman himself, although the ray struck a child object of his.
        EXPECT_EQ(range.p->enemyWeHit.get(), &g.object());
        EXPECT_EQ(range.p->EnemyWeAimAt.get(), &g.object());
        EXPECT_EQ(g.limbHealth, c.limbAfter);
        EXPECT_EQ(g.bodyHealth, c.bodyAfter);
        EXPECT_EQ(g.isdead, c.dead);
        // A reference, so the score check at the end reads the value after the count-up and not a
        // copy from before it.
        const match::MasterScript& m = *range.master;
        EXPECT_EQ(m.limbShotsMade, c.limbShots);
        EXPECT_EQ(m.TotalLimbShotsMade, c.limbShots);
        EXPECT_EQ(m.bodyShotsMade, c.bodyShots);
        EXPECT_EQ(m.TotalBodyShotsMade, c.bodyShots);
        EXPECT_EQ(m.headshotsMade, c.headshots);
        EXPECT_EQ(m.TotalHeadshotsMade, c.headshots);
        EXPECT_EQ(m.killsMade, c.kills);
        EXPECT_EQ(m.TotalKillsMade, c.kills);
        EXPECT_EQ(m.ENEMIES_KILLED_IN_WAVE, c.kills);
        EXPECT_EQ(m.TotalLongShotsMade, 0) << "5 units is no long shot";
        // Tells a kill by this shot from a gunman who was dead already. The rows that start dead
        // only had the flag set by hand, so his body must still be in its standing setup: the shot
        // must not bring him down a second time.
        const bool killedNow = c.dead && !c.deadBefore;
        EXPECT_EQ(!g.object().getComponent<enemy::EnemyPhysicsScript>()->RDKinematic, killedNow);
        EXPECT_EQ(g.object().getComponent<CapsuleCollider>()->isTrigger(), killedNow);
        EXPECT_EQ(g.object().getComponent<Rigidbody>()->useGravity(), !killedNow);
        // The highest score in the table is 50, so 60 frames are enough for each row.
        range.harness.step(60);  // the count-up runs one point per frame
        EXPECT_FLOAT_EQ(m.score, c.score);
    }
}

TEST(PlayerShotZones, AKillBeyondTenUnitsIsALongShotAndExactlyTenIsNot) {
    // Both values are exact as floats, so the first case really sits on the limit. The rule does
    // not go by the length of the ray: for the gunman at 10 the box is 9.5 across and 5 up from
    // the aim origin, about 10.7 away, and still no long shot is expected.
    for (float distance : {10.0f, 10.5f}) {
        SCOPED_TRACE(distance);
        Range range;
        EnemyControls& g = range.place(distance);
        g.setEnabled(false);  // it stays where it is put instead of walking in
        const Vec3 at(distance - 0.5f, 8.0f, 0.0f);
        range.zone(g, "Head", at);
        range.aimAt(at);
        range.pull();
        // Without a kill the long shot count would be 0 in both cases and the first would pass for
        // the wrong reason.
        ASSERT_TRUE(g.isdead);
        EXPECT_EQ(range.master->TotalLongShotsMade, distance > 10.0f ? 1 : 0);
    }
}

TEST(PlayerShotZones, TheLastKillOfAWaveClosesIt) {
    Range range;
    range.master->WAVE_COUNT = 4;  // nine gunmen, eight of them down
    range.master->ENEMIES_KILLED_IN_WAVE = 8;
    EnemyControls& g = range.place(5.0f);
    const Vec3 at(4.5f, 7.0f, 0.0f);
    range.zone(g, "Head", at);
    range.aimAt(at);
    range.pull();
    // The ninth kill closes the wave within the pull itself: the panel opens, the wave goes from 4
    // to 5 and the kill count starts again at 0 instead of showing 9.
    EXPECT_TRUE(range.master->currencyPanelEnabled) << "the coin tally opens";
    EXPECT_EQ(range.master->WAVE_COUNT, 5);
    EXPECT_EQ(range.master->ENEMIES_KILLED_IN_WAVE, 0);
}

TEST(PlayerShotZones, ScenerySurfacesTakeABulletHoleAndTargetsASpark) {
    for (const char* tag : {"Floor", "Target"}) {
        SCOPED_TRACE(tag);
        Range range;
        Object& wall = range.harness.scene().createObject("Wall");
        wall.setTag(tag);
        wall.setLayer(match::kLayerLevel);
        // One unit thick and centred on x 6, so its near face is at 5.5, which is where the shot
        // must land. At height 3 the aim is level.
        wall.setPosition(Vec3(6.0f, 3.0f, 0.0f));
        wall.addComponent<BoxCollider>(Vec3(1.0f, 4.0f, 4.0f));
        const size_t before = range.harness.scene().objectCount();
        range.aimAt(Vec3(6.0f, 3.0f, 0.0f));
        EXPECT_EQ(range.p->clinghelper, std::string(tag) == "Target") << "the aim alone tells a target";
        range.pull();
        EXPECT_NEAR(range.p->shotaim.x, 5.5f, 1e-3f);
        EXPECT_GT(range.harness.scene().objectCount(), before) << "an effect is placed where the shot lands";
        EXPECT_FALSE(range.p->enemyWeHit);
    }
}

// ---- A real gunman's body -----------------------------------------------------------------------------

TEST(PlayerShotZones, ShotsAtAGunmansHeadHeightBringHimDown) {
    Range range;
    EnemyControls& g = range.place(5.0f);
    range.harness.step(5);
    // No extra box here: the ray has to find the colliders of the gunman's own body. The aim is
    // set once and not corrected between pulls.
    range.aimAt(g.head->getComponent<Collider>()->bounds().center());
    int pulls = 0;
    while (!g.isdead && pulls < 4) {
        range.pull();
        // Frames are added only while he lives, so after the killing shot the test still stands
        // right behind it and can watch the push arrive.
        if (!g.isdead) range.harness.step(3);
        ++pulls;
    }
    ASSERT_TRUE(g.isdead) << "four shots at the head's height do not kill";
    EXPECT_EQ(range.master->killsMade, 1);
    ASSERT_TRUE(range.p->savedlimb) << "the struck part is pushed";
    range.harness.step(2);  // the push comes 0.001 s after the kill, on the falling body
    EXPECT_GE(range.p->shotForce, 50.0f);
    EXPECT_LE(range.p->shotForce, 350.0f);
    // A kinematic body takes no push, so the struck part must have been released before the force
    // could give it any speed.
    EXPECT_FALSE(range.p->savedlimb->isKinematic());
    EXPECT_GT(range.p->savedlimb->velocity().x, 1.0f) << "pushed along the aim, away from the hitman";
}

// ---- The magazine -------------------------------------------------------------------------------------

TEST(PlayerMagazine, APullSpendsOneRoundWhateverItMeetsAndOnlyOnce) {
    Range range;
    range.aimAt(Vec3(20.0f, 3.0f, 0.0f));  // nothing there
    range.pull();
    // A full magazine holds seven, so one pull leaves six even when the ray meets nothing.
    EXPECT_EQ(range.p->ammo, 6);
    EXPECT_TRUE(range.p->SingleFrameShot);
    EXPECT_TRUE(range.p->shotbool);

    // A pull held pending over several updates still spends one round.
    range.p->shot = 1.0f;
    // Clearing the flag by hand while `shot` stays at 1 makes the pull pending again. The first of
    // the five updates spends the round, from 6 to 5, and the other four must not. Only once
    // `shot` is back at 0 does an update clear the flag.
    range.p->shotbool = false;
    range.harness.step(5);
    EXPECT_EQ(range.p->ammo, 5);
    range.p->shot = 0.0f;
    range.harness.step();
    EXPECT_FALSE(range.p->shotbool);
}

TEST(PlayerMagazine, APullOnAnEmptyMagazineReloadsAndFiresLeavingSix) {
    Range range;
    range.p->ammo = 0;
    range.p->clips = 1;
    range.aimAt(Vec3(20.0f, 3.0f, 0.0f));
    range.pull();
    // The spare magazine is used up and fills the pistol to seven, and the same pull fires one of
    // them, so six remain and no second pull is needed.
    EXPECT_EQ(range.p->clips, 0);
    EXPECT_EQ(range.p->ammo, 6);
    EXPECT_FALSE(range.p->doReload);
    EXPECT_EQ(range.plays("reload"), 1);
    // The counters are written in an update, so they are read one frame after the pull.
    range.harness.step();
    EXPECT_EQ(range.ammoText->text, "\u204D \u204D \u204D \u204D \u204D \u204D ");
    EXPECT_EQ(range.clipText->text, "");
}

TEST(PlayerMagazine, AnEmptyPistolWithoutMagazinesClicksAndFlashesItsSign) {
    Range range;
    range.p->ammo = 0;
    range.p->clips = 0;
    range.aimAt(Vec3(20.0f, 3.0f, 0.0f));
    // Started directly and not through `pull`, which would step a frame and miss the sign's first
    // white.
    range.p->startSequence(range.p->FireShotCoRo());
    EXPECT_EQ(range.p->shot, 0.0f);
    EXPECT_EQ(range.sign->color, Vec4(1.0f)) << "white at once";
    EXPECT_EQ(range.plays("emptyClick"), 1);
    const Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    // The sign is red on odd frames and white on even ones. Frame 19 is the last red, and on frame
    // 20 it turns transparent instead of white.
    for (int frame = 1; frame <= 19; ++frame) {
        range.harness.step();
        EXPECT_EQ(range.sign->color, frame % 2 == 1 ? red : Vec4(1.0f)) << "frame " << frame;
    }
    range.harness.step();
    EXPECT_EQ(range.sign->color.a, 0.0f);
    EXPECT_EQ(range.p->ammo, 0);
    EXPECT_FALSE(range.p->SingleFrameShot);
}

TEST(PlayerMagazine, TheFireButtonNeedsTheAimButTheTwoFingerShotDoesNot) {
    Range range;
    // At the height of the aim origin only the 0.3 across is left, which is too small an aim for
    // the fire button. The same weak aim stays in place for the two-finger shots below.
    range.aimAt(range.p->object().position() + Vec3(0.3f, 3.0f, 0.0f));  // inside 0.65
    range.pull();
    EXPECT_EQ(range.p->ammo, 7) << "the fire button does nothing";

    range.p->startSequence(range.p->ShotOverrider());
    range.harness.step(8);  // 0.1 s of real time, then the update that serves it
    EXPECT_EQ(range.p->ammo, 6);
    EXPECT_FALSE(range.p->UIPressed);

    // The flag cancels the shot and is used up by it: the round count stays at 6, and the flag is
    // down again so that it cannot block the next shot.
    range.p->UIPressed = true;  // a grab button took the touch
    range.p->startSequence(range.p->ShotOverrider());
    range.harness.step(8);
    EXPECT_EQ(range.p->ammo, 6);
    EXPECT_FALSE(range.p->UIPressed);
}

TEST(PlayerMagazine, CountersShowRoundsAndSpareMagazines) {
    Range range;
    const std::pair<int, const char*> rounds[] = {{0, ""}, {1, "\u204D "}, {3, "\u204D \u204D \u204D "}};
    for (auto [n, text] : rounds) {
        range.p->ammo = n;
        range.harness.step();
        EXPECT_EQ(range.ammoText->text, text) << n << " rounds";
    }
    // Each magazine adds a space and then the letter, so two of them show two spaces in between. A
    // round has its space after it instead.
    const std::pair<int, const char*> spares[] = {{0, ""}, {1, " I"}, {2, " I  I"}};
    for (auto [n, text] : spares) {
        range.p->clips = n;
        range.harness.step();
        EXPECT_EQ(range.clipText->text, text) << n << " magazines";
    }
}

// ---- The muzzle phase and the gun's sound --------------------------------------------------------------

TEST(PlayerMuzzle, FireLastsATenthAndTheFlashComesAtItsEndOutsideFocusAtTheShotInFocus) {
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "in focus" : "outside focus");
        Range range;
        range.p->UnlimitedFocus = true;
        range.p->focusOn = focus;
        range.aimAt(Vec3(20.0f, 3.0f, 0.0f));
        // Emptied just before the pull, so the shot count and the pitch below come from this pull
        // alone.
        range.harness.engine().service<AudioModule>()->clearPlayed();
        range.pull();
        EXPECT_EQ(range.p->muzzle->isAlive(), focus);
        range.harness.step();
        EXPECT_TRUE(range.p->fire);
        int frames = 0;
        // The cap ends the loop if the phase never does, and the check after it then reports the
        // failure instead of the test hanging.
        while (range.p->fire && frames < 60) {
            range.harness.step();
            ++frames;
        }
        EXPECT_GE(frames, 5) << "0.1 s of scaled time";
        EXPECT_FALSE(range.p->fire);
        if (!focus) {
            EXPECT_TRUE(range.p->muzzle->isAlive()) << "the flash at the end of the muzzle phase";
        }

        int shots = 0;
        float pitch = 0.0f;
        for (const PlayRecord& r : range.harness.engine().service<AudioModule>()->played()) {
            // True only for names that begin with "shot", so it does not matter which clip of that
            // family was played.
            if (r.clip.rfind("shot", 0) == 0) {
                ++shots;
                pitch = r.pitch;
            }
        }
        EXPECT_EQ(shots, 1) << "one pull sounds once";
        EXPECT_FLOAT_EQ(pitch, focus ? 0.4f : 1.0f);
    }
}

// ---- In the level -------------------------------------------------------------------------------------

TEST(PlayerInTheLevel, TheFirstWavesGunmanFallsToTheHitmansShots) {
    // The options are built by a lambda called on the spot, because the harness needs the settings
    // schema when it is constructed. The setting and the scenes follow, both before the level is
    // loaded.
    Harness harness([] {
        HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        return options;
    }());
    setLogToStderr(false);
    harness.settings().set("development", "GodMode", true);
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kLevelScene);
    auto* p = harness.find<Player1Controls>();
    auto* master = harness.find<match::MasterScript>();
    harness.step();
    ASSERT_TRUE(p->audioS && p->bullethole && p->PinkMist && p->TargetSpark && p->muzzle && p->Cartridge);

    // The first gunman to stop in front of the hitman.
    EnemyControls* target = nullptr;
    // Waits at most 1200 frames. If several gunmen qualify in the same frame, the last one found
    // is taken.
    for (int frame = 0; frame < 60 * 20 && target == nullptr; ++frame) {
        harness.step();
        for (EnemyControls* g : harness.scene().findObjectsOfType<EnemyControls>()) {
            if (g->z == 0.0f && g->enemyready) target = g;
        }
    }
    ASSERT_NE(target, nullptr) << "no gunman came in";
    int pulls = 0;
    while (!target->isdead && pulls < 6) {
        // Measured again before each pull, because the gunman may have moved since the last one.
        // The aim is computed as in `aimAt`, from 3 units above the hitman.
        const Vec3 chest = target->chest->getComponent<Collider>()->bounds().center();
        const Vec3 dir = chest - (p->object().position() + Vec3(0.0f, 3.0f, 0.0f));
        p->aimH = dir.x;
        p->aimV = dir.y;
        harness.step(2);
        p->startSequence(p->FireShotCoRo());
        // Ten frames let the muzzle phase of about 0.1 s run out before the next pull.
        harness.step(10);
        ++pulls;
    }
    EXPECT_TRUE(target->isdead);
    EXPECT_EQ(master->killsMade, 1);
    EXPECT_EQ(master->ENEMIES_KILLED_IN_WAVE, 1);
    // At most six pulls from a magazine of seven, so no reload can come between and each pull must
    // show as exactly one round.
    EXPECT_EQ(p->ammo, 7 - pulls);
    EXPECT_EQ(harness.scene().findObjectsOfType<enemy::PistolItemScript>().size(), 1u) << "his gun lies on the floor";
}
