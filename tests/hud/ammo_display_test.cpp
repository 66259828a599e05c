// The HUD's ammunition display on its own: the hitman's fields are set by hand (his controller
// is switched off), the row is the level's own, built by content/ammo_display.
#include <gtest/gtest.h>

#include <vector>

#include "content/ammo_display.h"
#include "content/character_layers.h"
#include "content/game_settings.h"
#include "hud/AmmoAnimationArray.h"
#include "hud/AmmoBulletAnimation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

using namespace platform;
using hud::AmmoAnimationArray;
using hud::AmmoBulletAnimation;

namespace {

struct Display {
    Harness harness{test_support::gameHarnessOptions()};
    player::Player1Controls* p = nullptr;
    AmmoAnimationArray* row = nullptr;
    Object* camera = nullptr;
    Object* magazines[2] = {nullptr, nullptr};

    explicit Display(int rounds = 7) {
        setLogToStderr(false);
        harness.buildScene([&](Scene& scene) {
            content::nameLayers();
            content::configureCharacterCollisions(*scene.engine().service<PhysicsWorld>());
            Object& hitman = scene.createObject("Hitman");
            p = &hitman.addComponent<player::Player1Controls>();
            p->setEnabled(false);
            p->ammo = rounds;
            camera = &scene.createObject("Main Camera");
            camera->addComponent<Camera>();
            magazines[0] = &scene.createObject("Magazine1");
            magazines[1] = &scene.createObject("Magazine2");
            content::buildAmmoDisplay(scene, {.cartridges = nullptr, .magazine1 = magazines[0], .magazine2 = magazines[1]},
                                      hitman, *camera);
        });
        row = harness.find<AmmoAnimationArray>();
        harness.step(1);
    }

    AmmoBulletAnimation& cartridge(int i) { return *row->bullet[size_t(i)].get(); }
    bool flying(int i) { return !cartridge(i).rbShell->isKinematic(); }
    std::vector<int> inFlight() {
        std::vector<int> out;
        for (int i = 0; i < int(row->bullet.size()); ++i) {
            if (flying(i)) out.push_back(i);
        }
        return out;
    }
    // One served trigger pull: the hitman's flags as his update leaves them, then cleared again.
    void shoot() {
        p->SingleFrameShot = true;
        p->shotbool = true;
        // Armed in the first update, fired in a physics step after it (steps of 0.02 s do not fall
        // in every frame of 1/60 s).
        harness.step(3);
        p->shotbool = false;
    }
    void hold(const char* button, int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.engine().service<InputModule>()->inject(ScriptedInput{}.button(button));
            harness.step(1);
        }
    }
};

TEST(AmmoDisplay, EachShotFiresTheLastStandingCartridge) {
    Display d;
    EXPECT_EQ(d.row->ammo_, 8) << "a full pistol of 7 shows the whole row";
    struct Case {
        int shot;
        int fires;  // -1: none
    };
    const Case cases[] = {{1, 7}, {2, 6}, {7, 1}, {8, 0}, {9, -1}};
    int shots = 0;
    for (const Case& c : cases) {
        const std::vector<int> before = d.inFlight();
        while (shots < c.shot) {
            d.shoot();
            ++shots;
        }
        const std::vector<int> after = d.inFlight();
        if (c.fires < 0) {
            EXPECT_EQ(after, before) << "shot " << c.shot;
            EXPECT_TRUE(d.p->SingleFrameShot) << "an empty row leaves the shot's flag set";
        } else {
            EXPECT_TRUE(d.flying(c.fires)) << "shot " << c.shot;
            EXPECT_EQ(d.row->ammo_, c.fires);
            EXPECT_FALSE(d.p->SingleFrameShot);
        }
    }
}

TEST(AmmoDisplay, AnArmedCartridgeWaitsForAPhysicsStepThatSeesTheShot) {
    Display d;
    d.p->SingleFrameShot = true;
    d.p->shotbool = false;  // the pull was over before a physics step fell
    d.harness.step(10);
    EXPECT_TRUE(d.cartridge(7).bulletAvailable);
    EXPECT_FALSE(d.flying(7));
    d.p->shotbool = true;  // the next shot
    d.harness.step(2);
    EXPECT_TRUE(d.flying(7));
    EXPECT_FALSE(d.cartridge(7).bulletAvailable);
}

TEST(AmmoDisplay, MagazineIconsFollowTheSpareMagazines) {
    Display d;
    struct Case {
        int clips;
        bool first, second;
    };
    // 3 is out of range: the icons stay as the 1 before left them.
    const Case cases[] = {{2, true, true},   {1, true, false},   {3, true, false},
                          {0, false, false}, {-1, false, false}, {2, true, true}};
    for (const Case& c : cases) {
        d.p->clips = c.clips;
        d.harness.step(1);
        EXPECT_EQ(d.magazines[0]->activeSelf(), c.first) << c.clips << " magazines";
        EXPECT_EQ(d.magazines[1]->activeSelf(), c.second) << c.clips << " magazines";
    }
}

TEST(AmmoDisplay, ResetButtonHidesTheBulletAndStopsTheSpin) {
    Display d;
    d.shoot();
    AmmoBulletAnimation& c = d.cartridge(7);
    d.harness.step(1);
    const Quat spinning = c.shell->rotation();
    d.harness.step(1);
    EXPECT_GT(angleBetween(spinning, c.shell->rotation()), 1.0f) << "the shell spins";
    d.hold("RBP1", 2);
    EXPECT_EQ(c.bulletMaterial->color, Vec4(0.0f)) << "the bullet is gone at once";
    const Quat stopped = c.shell->rotation();
    d.harness.step(5);
    EXPECT_LT(angleBetween(stopped, c.shell->rotation()), 1.0f) << "the spin has ended (only physics turns it now)";
    EXPECT_TRUE(c.shell->activeInHierarchy()) << "the shell stays in sight";
}

TEST(AmmoDisplay, SpentShellsRideWithTheCameraExceptCartridgeZero) {
    Display d(0);  // one cartridge standing: the next shot fires index 0
    d.row->ammo_ = 2;
    d.shoot();  // index 1
    d.shoot();  // index 0
    ASSERT_TRUE(d.flying(0));
    ASSERT_TRUE(d.flying(1));
    const float zero = d.cartridge(0).shell->position().x;
    const float one = d.cartridge(1).shell->position().x;
    for (int i = 0; i < 10; ++i) {
        Vec3 at = d.camera->position();
        at.x += 0.5f;
        d.camera->setPosition(at);
        d.harness.step(1);
    }
    // Both drift sideways at 0.25 units a second; only cartridge 1 is carried the camera's 5 units.
    EXPECT_NEAR(d.cartridge(0).shell->position().x - zero, 0.25f * 10.0f / 60.0f, 0.05f);
    EXPECT_NEAR(d.cartridge(1).shell->position().x - one, 5.0f + 0.25f * 10.0f / 60.0f, 0.05f);
}

TEST(AmmoDisplay, ResetStandsTheRowUpAndAnOldFadeDoesNotBlankIt) {
    Display d;
    d.shoot();
    d.shoot();
    AmmoBulletAnimation& c = d.cartridge(7);
    const Vec4 colour = c.orgBulletColor;
    d.row->resetBullets();
    d.harness.step(3);
    EXPECT_EQ(d.row->ammo_, 8);
    EXPECT_TRUE(d.inFlight().empty());
    EXPECT_EQ(c.bullet->localPosition(), c.orgBulletPos);
    EXPECT_EQ(c.shell->localPosition(), c.orgShellPos);
    d.harness.step(80);  // past the end of the fade the shot started
    EXPECT_EQ(c.bulletMaterial->color, colour);
}

TEST(AmmoDisplay, AReloadAndAShotInOnePullFireTheLastCartridgeOfAFullRow) {
    Display d(1);
    d.shoot();  // the last round: the row keeps cartridge 0 standing
    d.p->ammo = 0;
    d.harness.step(1);
    ASSERT_EQ(d.row->ammo_, 1);
    d.p->ammo = 6;  // reloaded and fired in one update
    d.shoot();
    EXPECT_EQ(d.row->ammo_, 7);
    EXPECT_EQ(d.inFlight(), std::vector<int>{7});
    d.harness.step(3);
    EXPECT_TRUE(d.flying(7)) << "the reset leaves the cartridge the shot fired in flight";
}

}  // namespace
