// The hitman's controller core: test switches, lock release, one-frame pulses, taking a hit.
#include <gtest/gtest.h>

#include "match/MasterScript.h"
#include "platform/runtime/harness.h"
#include "platform/ui/graphic.h"
#include "player/Player1Controls.h"
#include "player/TimeManager.h"

using namespace platform;
using player::Player1Controls;

namespace {

// Builds the smallest scene the controller runs in: a camera, the hitman with his time manager and
// blood overlay, and the director, linked to each other by hand inside the build callback. p and
// master are plain pointers to components in the harness's scene, so they must not outlive the
// fixture.
struct Fixture {
    Harness harness;
    Player1Controls* p = nullptr;
    match::MasterScript* master = nullptr;
    Fixture() {
        harness.buildScene([](Scene& scene) {
            Object& camera = scene.createObject("Main Camera");
            camera.setPosition({0.0f, 2.0f, -10.0f});
            Object& hitman = scene.createObject("Player");
            hitman.setTag("Player1");
            auto& controls = hitman.addComponent<Player1Controls>();
            controls.timeManager = hitman.addComponent<player::TimeManager>();
            controls.bloodOverlay = std::make_shared<UiMaterial>();
            controls.bloodOverlay->color = Vec4(0.8f, 0.0f, 0.0f, 1.0f);
            Object& director = scene.createObject("MasterScript");
            director.setTag("MasterScript");
            auto& masterScript = director.addComponent<match::MasterScript>();
            masterScript.Player1 = hitman;
            masterScript.Mcamera = camera;
            // With spawning off no wave joins in, so a change in health, ammo or time scale comes
            // from the test itself.
            masterScript.DEV_spawn_Enabled = false;
            controls.MScript = director;
        });
        p = harness.find<Player1Controls>();
        master = harness.find<match::MasterScript>();
        // One frame is run here so that the components have set themselves up. Tests rely on it:
        // the first one reads the links and the cleared overlay without stepping again.
        harness.step(1);
    }
};

}  // namespace

TEST(PlayerCore, SetUpTakesItsLinksAndClearsTheOverlays) {
    Fixture f;
    EXPECT_EQ(f.p->Masterscript.get(), f.master);
    EXPECT_EQ(f.p->Player1.get(), &f.p->object());
    EXPECT_EQ(f.p->ammo, 7);
    // The overlay's starting colour is kept aside before the overlay is cleared in all four
    // components. That can be told apart because the fixture gives it a colour other than zero.
    EXPECT_EQ(f.p->oldBloodColor, Vec4(0.8f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(f.p->bloodOverlay->color, Vec4(0.0f));
}

TEST(PlayerCore, TestSwitchesApplyAtTheEndOfEveryUpdate) {
    Fixture f;
    Player1Controls& p = *f.p;
    // Each value below starts away from what its switch enforces, so one update has to change them
    // all: health 0.5 to 10, the meter 0.1 to 1, points 0 to 3, ammo 1 to 7, clips 0 to 2, and
    // focus from on to off.
    p.GodMode = p.UnlimitedFocus = p.UnlimitedAmmo = p.FocusOff = true;
    p.Health = 0.5f;
    p.focusMeter = 0.1f;
    p.actionPoints = 0;
    p.ammo = 1;
    p.clips = 0;
    p.focusOn = true;
    f.harness.step(1);
    EXPECT_FLOAT_EQ(p.Health, 10.0f);
    EXPECT_FLOAT_EQ(p.focusMeter, 1.0f);
    EXPECT_EQ(p.actionPoints, 3);
    EXPECT_EQ(p.ammo, 7);
    EXPECT_EQ(p.clips, 2);
    EXPECT_FALSE(p.focusOn);
}

TEST(PlayerCore, LockMovementLastsOneUpdateUnlessHoldingAGunman) {
    Fixture f;
    Player1Controls& p = *f.p;
    p.lockmovement = true;
    f.harness.step(1);
    EXPECT_FALSE(p.lockmovement);

    p.lockmovement = true;
    // Holding a gunman keeps the lock. Two updates are run because an unheld lock is already gone
    // after one, and the held lock must also zero the movement and the sprint.
    p.inMelee = true;
    p.Movement = 1.0f;
    p.sprint = true;
    f.harness.step(2);
    EXPECT_TRUE(p.lockmovement);
    EXPECT_FLOAT_EQ(p.Movement, 0.0f);
    EXPECT_FALSE(p.sprint);
}

TEST(PlayerCore, PulsesLastExactlyOneFrameAndEventsReachTheirMethods) {
    Fixture f;
    Player1Controls& p = *f.p;
    // A sequence runs up to its first wait inside startSequence, so the pulse is already up before
    // any frame is stepped, and the next frame takes it down.
    p.startSequence(p.meleeoneframe());
    EXPECT_TRUE(p.doMelee);
    f.harness.step(1);
    EXPECT_FALSE(p.doMelee);

    p.meleekill = true;
    p.Movement = 0.7f;
    p.sprint = true;
    // Methods are called by name here, as animation events do it. The result tells whether the
    // name was found, so an unknown name gives false and does not stop the test.
    EXPECT_TRUE(p.invokeMethod("EndMeleeKill"));
    EXPECT_TRUE(p.invokeMethod("StopPlayerMovement"));
    EXPECT_FALSE(p.invokeMethod("NoSuchMethod"));
    EXPECT_FALSE(p.meleekill);
    EXPECT_FLOAT_EQ(p.Movement, 0.0f);
    EXPECT_FALSE(p.sprint);
}

TEST(PlayerCore, AHitLowersHealthFlashesBloodAndPulsesTheBodyHit) {
    Fixture f;
    Player1Controls& p = *f.p;
    // The hit is taken from full health, 10 - 1.5 = 8.5, and its size is kept in healthHitValue.
    p.HealthSystem(1.5f);
    EXPECT_FLOAT_EQ(p.Health, 8.5f);
    EXPECT_FLOAT_EQ(p.healthHitValue, 1.5f);

    p.startSequence(p.GotHitInBody());
    p.startSequence(p.DoBloodFlash());
    EXPECT_TRUE(p.bodyHit);
    f.harness.step(1);
    EXPECT_FALSE(p.bodyHit);
    // This makes nine frames since the flash began, and the fifteen after it make twenty-four, by
    // which time the overlay must be clear again.
    f.harness.step(8);
    EXPECT_GT(p.bloodOverlay->color.a, 0.05f);  // at its strongest mid-flash
    f.harness.step(15);
    EXPECT_NEAR(p.bloodOverlay->color.a, 0.0f, 1e-5f);  // gone again with steady health
}

TEST(PlayerCore, CameraShakeSlowsTheWorldAndSnapsBack) {
    Fixture f;
    match::MasterScript& m = *f.master;
    Object& camera = *m.Mcamera;
    const Vec3 rest = camera.localPosition();
    // The shake direction has only an x part, so the camera may leave its rest position sideways
    // while z stays put. The time scale drops to a quarter at once, before any frame is stepped.
    m.startSequence(m.ShakeyCam(1.6f, 8.0f, Vec3(1.0f, 0.0f, 0.0f), true, true));
    EXPECT_TRUE(m.shakeyCamEnabled);
    EXPECT_FLOAT_EQ(f.harness.engine().time().timeScale(), 0.25f);
    f.harness.step(4);
    EXPECT_FALSE(approximatelyEqual(camera.localPosition(), rest));
    EXPECT_FLOAT_EQ(camera.position().z, rest.z);
    f.harness.step(4);
    EXPECT_FALSE(m.shakeyCamEnabled);
    EXPECT_TRUE(approximatelyEqual(camera.localPosition(), rest));
    EXPECT_FLOAT_EQ(f.harness.engine().time().timeScale(), 1.0f);
}
