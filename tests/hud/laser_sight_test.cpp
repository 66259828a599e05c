// The laser sight on its own: the hitman's fields set by hand (his controller switched off), a
// wall to point at, and the level's own laser built by content/level_props.
#include <gtest/gtest.h>

#include "content/character_layers.h"
#include "content/game_settings.h"
#include "content/level_props.h"
#include "hud/LaserLineScript.h"
#include "match/physics_layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

using namespace platform;
using hud::LaserLineScript;

namespace {

// This and kAim are at right angles, so a laser that follows the wrong one is far outside the
// tolerance of along().
const Vec3 kPistolUp{1.0f, 0.0f, 0.0f};  // the pistol points right, at the wall
const Vec3 kAim{0.0f, 1.0f, 0.0f};       // the aim points up, at the ceiling

// The pointers are filled while the scene is built and belong to it, so they are good only as long
// as `harness` lives. The laser is looked up afterwards because buildLaserSight creates it, and
// one frame is run before a test begins.
struct Sight {
    Harness harness{test_support::gameHarnessOptions()};
    player::Player1Controls* p = nullptr;
    LaserLineScript* laser = nullptr;
    Object* gunman = nullptr;

    Sight() {
        setLogToStderr(false);
        harness.buildScene([&](Scene& scene) {
            content::nameLayers();
            Object& hitman = scene.createObject("Hitman");
            hitman.setPosition({0.0f, 0.0f, 0.0f});
            p = &hitman.addComponent<player::Player1Controls>();
            // Switched off before the first frame, so that his own per-frame code does not write
            // over the aim and the states the tests set.
            p->setEnabled(false);
            Object& gunAim = scene.createObject("GunAim", &hitman);
            gunAim.setLocalPosition({0.0f, 1.5f, 0.0f});
            gunAim.setRotation(lookRotation(Vec3(0.0f, 0.0f, 1.0f), kPistolUp));  // up axis along +x
            p->GunAim = gunAim;
            p->AimFollow = kAim;
            // The first wall is level with the pistol at height 1.5. It is 1 wide around x = 10,
            // so its near face is at 9.5, where the tests below expect the dot. The second hangs
            // straight above the hitman for the upward aim.
            for (const Vec3& at : {Vec3(10.0f, 1.5f, 0.0f), Vec3(0.0f, 8.0f, 0.0f)}) {
                Object& wall = scene.createObject("Wall");
                wall.setLayer(match::kLayerLevel);
                wall.setPosition(at);
                wall.addComponent<BoxCollider>(Vec3(1.0f, 1.0f, 4.0f));
            }
            gunman = &scene.createObject("Gunman");
            content::buildLaserSight(scene, *p);
        });
        laser = harness.find<LaserLineScript>();
        harness.step(1);
    }
};

// Compares directions only, whatever the lengths. A zero vector normalizes to NaN, and a
// comparison with NaN is false, so a laser without a direction fails the check.
bool along(const Vec3& a, const Vec3& b) { return glm::length(glm::normalize(a) - glm::normalize(b)) < 1e-4f; }

// The laser follows the aim in melee unless he sprints. It also does so for a gunman beyond the
// distance while useAimFollow is set and he neither runs nor sprints. Otherwise it follows the
// pistol.
TEST(LaserSight, FollowsThePistolOrTheAimByItsThreeRules) {
    Sight s;
    struct Case {
        const char* name;
        bool inMelee, sprint, running, useAimFollow;
        float gunman;  // distance of the aimed gunman; 0: none aimed at
        bool followsAim;
    };
    // The pair 6.5 and 6.0 fixes the limit as strict: exactly 6 still follows the pistol. Both
    // stand on the floor, so the distance is a true 6; measured from the pistol, 1.5 higher, it
    // would be about 6.18 and count as beyond.
    const Case cases[] = {
        {"nothing aimed at", false, false, false, true, 0.0f, false},
        {"melee", true, false, false, false, 0.0f, true},
        {"melee while sprinting", true, true, false, false, 0.0f, false},
        {"a gunman beyond the distance", false, false, false, true, 6.5f, true},
        {"a gunman exactly at the distance", false, false, false, true, 6.0f, false},
        {"a far gunman, no state asking", false, false, false, false, 6.5f, false},
        {"a far gunman while running", false, false, true, true, 6.5f, false},
        {"a far gunman while sprinting", false, true, false, true, 6.5f, false},
    };
    // Each case sets every field the table lists, so nothing carries over from the one before. No
    // frame is run in between: laserDirection() answers from the fields as they stand.
    for (const Case& c : cases) {
        s.p->inMelee = c.inMelee;
        s.p->sprint = c.sprint;
        s.p->wearerunning = c.running;
        s.laser->useAimFollow = c.useAimFollow;
        s.gunman->setPosition({-c.gunman, 0.0f, 0.0f});
        s.p->EnemyWeAimAt = c.gunman > 0.0f ? Ref<Object>(s.gunman) : Ref<Object>();
        EXPECT_TRUE(along(s.laser->laserDirection(), c.followsAim ? kAim : kPistolUp)) << c.name;
    }
}

TEST(LaserSight, IsPlacedEveryFrameAndShownOnlyWhileEnabled) {
    Sight s;
    Object* dot = s.p->redDot.get();
    LineRenderer* line = s.laser->lineRenderer.get();
    ASSERT_TRUE(dot != nullptr && line != nullptr);
    s.harness.step(1);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(dot->activeSelf());
    // Hidden, yet on the wall's face, turned out of it.
    EXPECT_NEAR(s.laser->linePositions[1].x, 9.5f, 1e-3f);
    EXPECT_NEAR(dot->position().x, 9.5f, 1e-3f);
    EXPECT_TRUE(along(dot->forward(), Vec3(-1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(line->positions[0], s.laser->object().position());

    // Bought in the shop: the hitman switches it on.
    s.p->laserUnlocked = true;
    // Called by hand because the controller is switched off. It turns laserUnlocked into a visible
    // line and dot, which show after the next frame.
    s.p->UpgradeSystemValues();
    s.harness.step(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(dot->activeSelf());

    // In a shot's frame the dot steps off the surface.
    s.p->SingleFrameShot = true;
    s.harness.step(1);
    // The dot moves 0.01 back from the face at 9.5. The tolerance is tighter than above, so that a
    // dot still on the face cannot pass.
    EXPECT_NEAR(dot->position().x, 9.49f, 1e-4f);
}

TEST(LaserSight, TextureRunsFramesZeroToEightOnceThenOneToEight) {
    Sight s;
    s.laser->animationSpeed = 1.0f / 60.0f;  // a frame a frame
    // The laser's own animation is already running after the first frames. It is stopped so that a
    // single sequence sets the texture and the count starts from sprite 0.
    s.laser->stopAllSequences();
    s.laser->startSequence(s.laser->animateTexture());
    std::vector<int> shown;
    // The texture is read before each step, so the first reading is what startSequence showed at
    // once, without a frame having passed.
    for (int i = 0; i < 19; ++i) {
        for (size_t k = 0; k < s.laser->laserSprites.size(); ++k) {
            if (s.laser->mat->mainTexture == s.laser->laserSprites[k]) shown.push_back(int(k));
        }
        s.harness.step(1);
    }
    // Nineteen readings are 9 for the first pass from 0, 8 for the next from 1, and 2 more to show
    // that the second wrap also skips sprite 0.
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
    EXPECT_EQ(shown, expected);
}

}  // namespace
