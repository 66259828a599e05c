// The level's small components: the clings on the practice targets, the spin, the billboard and
// the fading scuff.
#include <gtest/gtest.h>

#include "content/game_settings.h"
#include "hud/ClingSounds.h"
#include "hud/FadeOutAndDestroy.h"
#include "hud/LookAtCamera.h"
#include "hud/Rotate.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"
#include "tests/support/level_fixture.h"

using namespace platform;

namespace {

// A cling needs two things in order: the trigger eased off on the target, then pressed fully on
// the target. The rows are one continuous sequence, a frame each, so moving a row changes what the
// later ones expect.
TEST(ClingSounds, NeedTheTriggerEasedOffAndPressedAgainOnATarget) {
    setLogToStderr(false);
    Harness harness(test_support::gameHarnessOptions());
    player::Player1Controls* p = nullptr;
    harness.buildScene([&](Scene& scene) {
        Object& hitman = scene.createObject("Hitman");
        p = &hitman.addComponent<player::Player1Controls>();
        // Switched off so that clinghelper keeps the value each row gives it.
        p->setEnabled(false);
        Object& target = scene.createObject("PracticeTargets");
        target.addComponent<AudioSource>();
        target.addComponent<hud::ClingSounds>().PS1 = hitman;
    });
    auto* audio = harness.engine().service<AudioModule>();
    auto* input = harness.engine().service<InputModule>();
    struct Frame {
        const char* what;
        float trigger;
        bool onTarget;
        // A running total, not the count of this frame: a row that repeats the number above it
        // expects silence.
        int clings;  // clings heard so far
    };
    const Frame frames[] = {
        {"held fully while turning onto the target", 1.0f, false, 0},
        {"still held, now on the target", 1.0f, true, 0},
        {"eased off", 0.4f, true, 0},
        {"pressed fully", 1.0f, true, 1},
        {"held", 1.0f, true, 1},
        {"eased off and pressed again", 0.0f, true, 1},
        {"", 1.0f, true, 2},
        {"eased off, then aimed away", 0.5f, true, 2},
        {"pressed fully away from it", 1.0f, false, 2},
        {"back on the target, still held", 1.0f, true, 2},
    };
    int clings = 0;
    for (const Frame& f : frames) {
        // The last three rows show that a full press away from the target uses up the easing off
        // before it. Turning back with the trigger still held stays silent, and the total remains
        // 2.
        p->clinghelper = f.onTarget;
        input->inject(ScriptedInput{}.axis("RT", f.trigger));
        harness.step(1);
        // rfind with position 0 tests whether the clip's name starts with "cling", so other sounds
        // are not counted. The record is cleared after each row, or earlier clings would be
        // counted again.
        for (const PlayRecord& r : audio->played()) clings += r.clip.rfind("cling", 0) == 0 ? 1 : 0;
        audio->clearPlayed();
        EXPECT_EQ(clings, f.clings) << f.what;
    }
}

TEST(SmallEffects, RotateSpinsAboutYAndKeepsXAndZ) {
    setLogToStderr(false);
    Harness harness;
    Object* fan = nullptr;
    harness.buildScene([&](Scene& scene) {
        fan = &scene.createObject("Fan");
        // X and Z start away from zero, so that a spin which dropped them would show.
        fan->setEulerAngles({10.0f, 30.0f, 20.0f});
        fan->addComponent<hud::Rotate>();
    });
    harness.step(30);  // the first frame takes the angles, then 29 frames of 100 degrees a second
    const Vec3 e = fan->getComponent<hud::Rotate>()->angle;
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.z, 20.0f, 1e-3f);
    // 100 * 30 / 60 is 50 degrees, so Y is expected at 80.
    EXPECT_NEAR(e.y, 30.0f + 100.0f * 30.0f / 60.0f, 0.01f);
    // The component's own angles are checked above and the object's real rotation here. The two
    // are compared as quaternions because one rotation can be written as several sets of angles.
    EXPECT_LT(angleBetween(fan->rotation(), eulerToQuat(e)), 0.01f);
}

TEST(SmallEffects, FadeOutTurnsBlackAndRemovesItsObject) {
    setLogToStderr(false);
    Harness harness;
    // A Ref turns empty when its object is destroyed, which is what the last check relies on; a
    // plain pointer would be left dangling.
    Ref<Object> scuff;
    harness.buildScene([&](Scene& scene) {
        Object& o = scene.createObject("Scuff");
        o.addComponent<SpriteRenderer>();
        o.addComponent<hud::FadeOutAndDestroy>();
        scuff = o;
    });
    harness.step(50);
    ASSERT_TRUE(scuff);
    const Vec4 c = scuff->getComponent<SpriteRenderer>()->color;
    EXPECT_EQ(Vec3(c), Vec3(0.0f));
    // Half the opacity is gone after 50 frames, which is 0.01 a frame. The 55 frames below bring
    // the total to 105, a few past the 100 it needs.
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    harness.step(55);
    EXPECT_FALSE(scuff) << "gone after about 100 frames";
}

TEST(SmallEffects, LookAtCameraFacesTheMainCamera) {
    setLogToStderr(false);
    Harness harness;
    Object* halo = nullptr;
    Object* camera = nullptr;
    harness.buildScene([&](Scene& scene) {
        camera = &scene.createObject("Main Camera");
        // The camera is off to the side, below and in front of the halo, so turning about one axis
        // alone would not face it.
        camera->setPosition({3.0f, 2.0f, -10.0f});
        camera->addComponent<Camera>();
        halo = &scene.createObject("Halo");
        halo->setPosition({0.0f, 8.0f, 0.0f});
        halo->addComponent<hud::LookAtCamera>();
    });
    harness.step(1);
    EXPECT_LT(angleBetween(halo->forward(), camera->position() - halo->position()), 0.1f);
    // Facing the camera leaves the roll open; this rules out a halo that hangs upside down.
    EXPECT_GT(halo->up().y, 0.0f);
}

}  // namespace
