// The camera in the real level: the shake of a hit, the follow and the focus blur, action mode's
// placements, the execution turn, the glide home, the trailing aim point and the behaviours
// that switch the execution cameras off.
#include <gtest/gtest.h>

#include <vector>

#include "level_fixture.h"
#include "match/CameraBackToNormal.h"
#include "match/SmoothFollow.h"
#include "match/twoActionCameras.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/screen_effects.h"
#include "player/TimeManager.h"

using namespace platform;
using match_test::Level;

namespace {

// The hitman's controller stands still so the test sets the fields the cameras read.
struct StillLevel : Level {
    StillLevel() { p->setEnabled(false); }

    // The pair indexes the director's camera list and the flag picks its right or left placement.
    // The tests here use pair 0 for plain action mode, 1 for stage 1, 2 and 3 for stage 2, and 4
    // for the stage 2 execution turn. Nothing is checked before the dereference, so a pair must
    // have both of its placements set.
    Object& placement(int pair, bool right) {
        auto* two = master->cameras[size_t(pair)]->getComponent<match::twoActionCameras>();
        return right ? *two->rightActionCam : *two->leftActionCam;
    }
};

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. The tolerance is on the cosine of half the angle between them: 1e-4 lets through about
// 1.6 degrees, 1e-6 about 0.16.
bool sameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) { return std::abs(glm::dot(a, b)) > 1.0f - tolerance; }

// A cosine above 0.9999 means the view axis passes within about 0.8 degrees of the target. The
// camera must not stand on the target itself, because normalising a zero vector gives NaN and the
// comparison then fails.
bool looksAt(const Object& camera, const Vec3& target) {
    return glm::dot(camera.forward(), glm::normalize(target - camera.position())) > 0.9999f;
}

}  // namespace

TEST(CameraShake, TheOffsetsRiseAndFallByTheFrameCountThenTheCameraRestsAgain) {
    struct Case {
        int frames;
        std::vector<float> t;
    };
    // The values are the movement of a single step, not the distance from rest, so they add up.
    // Eight frames have no middle step and the peak of 0.5 comes twice, which carries the camera
    // 2.5 units in all; seven frames peak once at 4/7 and carry it 16/7.
    const Case cases[] = {
        {8, {0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.375f, 0.25f, 0.125f}},
        {7, {1 / 7.f, 2 / 7.f, 3 / 7.f, 4 / 7.f, 3 / 7.f, 2 / 7.f, 1 / 7.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Level level;
        match::MasterScript& m = *level.master;
        Object& camera = level.camera();
        const Vec3 rest = m.oldCamPos;
        EXPECT_LT(glm::distance(camera.localPosition(), rest), 1e-4f) << "the hitman starts at the level's centre";

        float x = camera.position().x;
        // Starting the sequence already runs its first step, so the first offset can be read
        // before the level steps. The direction has a z of 5 on purpose: the z check below proves
        // that the shake drops it.
        m.startSequence(m.ShakeyCam(1.0f, float(c.frames), Vec3(1.0f, 0.0f, 5.0f), true, false));
        for (size_t i = 0; i < c.t.size(); ++i) {
            ASSERT_TRUE(m.shakeyCamEnabled);
            EXPECT_NEAR(camera.position().x - x, c.t[i], 1e-5f) << "step " << i;
            EXPECT_EQ(camera.position().z, rest.z) << "the shake stays in the camera's plane";
            EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 0.25f) << "a hit slows the world";
            // The next offset is measured from here, which is why the loop compares steps rather
            // than totals.
            x = camera.position().x;
            level.step();
        }
        // The loop stepped once for each offset, and the last of those steps ended the shake. That
        // same step has to clear the flag, put the camera back and restore the time scale.
        EXPECT_FALSE(m.shakeyCamEnabled);
        EXPECT_LT(glm::distance(camera.localPosition(), rest), 1e-5f);
        EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 1.0f);
    }
}

TEST(CameraShake, AnExplosionShakeDrawsItsDirectionInThePlane) {
    Level level;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    const Vec3 before = camera.position();
    m.startSequence(m.ShakeyCam(1.6f, 8.0f, Vec3(0.0f), true, true));
    // One step of the shake has run and the level has not stepped, so this is a single offset.
    // With t = 1/8 the strength is 0.125 * 1.6 = 0.2, which gives the range from -1 * 0.2 to 3 *
    // 0.2.
    const Vec3 offset = camera.position() - before;
    // t = 1/8 in the first step: each axis drawn from -1 to 3 times 1.6.
    EXPECT_GE(offset.x, -0.2f - 1e-5f);
    EXPECT_LE(offset.x, 0.6f + 1e-5f);
    EXPECT_GE(offset.y, -0.2f - 1e-5f);
    EXPECT_LE(offset.y, 0.6f + 1e-5f);
    EXPECT_EQ(camera.position().z, m.oldCamPos.z);
}

TEST(CameraShake, OverlappingShakesStayInTheirBoxSoTheFloorStaysInThePictureAndEndTogether) {
    Level level;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    const Camera& lens = *camera.getComponent<Camera>();
    const Vec3 rest = camera.position();
    const Vec3 feet = level.p->object().position();
    // A volley at wave 30: six hits within a few frames, each an explosion shake.
    for (int frame = 0; frame < 30; ++frame) {
        // The shakes start in frames 0 to 5 and take eight steps each, so the first ends in frame
        // 7 and the last in frame 12. Without a limit one of them could add up to 2.5 * 3 * 1.6 =
        // 12 units on an axis, and six of them far more.
        if (frame < 6) m.startSequence(m.ShakeyCam(1.6f, 8.0f, Vec3(0.0f), true, true));
        level.step();
        const Vec3 offset = camera.position() - rest;
        EXPECT_LE(std::abs(offset.x), match::MasterScript::kShakeReachSideways + 1e-4f) << "frame " << frame;
        EXPECT_LE(offset.y, match::MasterScript::kShakeReachUp + 1e-4f) << "frame " << frame;
        EXPECT_GE(offset.y, -match::MasterScript::kShakeReachDown - 1e-4f) << "frame " << frame;
        // Screen y grows downwards here, so a value of 1080 or more would put the hitman's feet
        // below the lower edge.
        const Vec3 onScreen = lens.worldToScreenPoint(feet, Vec2(1920.0f, 1080.0f));
        EXPECT_LT(onScreen.y, 1080.0f) << "the floor under the hitman leaves the picture at frame " << frame;
        // The flag has to agree with the count of running shakes in every frame. If the first
        // shake to end cleared it, the follow would take the camera back while the others still
        // move it.
        EXPECT_EQ(m.shakeyCamEnabled, m.shakesRunning() > 0) << "frame " << frame;
        if (frame == 10) {
            EXPECT_TRUE(m.shakeyCamEnabled) << "the later shakes still run after the first has ended";
        }
    }
    EXPECT_FALSE(m.shakeyCamEnabled);
    EXPECT_LT(glm::distance(camera.position(), rest), 1e-4f) << "the last one to end puts the camera at rest";
}

TEST(CameraFollow, FollowsTheHitmanAlongXButNotWhileAShakeRuns) {
    StillLevel level;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    // The height is kept from before the move, to show that the follow changes x and leaves y
    // alone.
    const float y = camera.position().y;
    level.p->object().setPosition(Vec3(4.0f, 0.0f, 0.0f));
    level.step();
    EXPECT_FLOAT_EQ(camera.position().x, 4.0f);
    EXPECT_FLOAT_EQ(camera.position().y, y);

    m.startSequence(m.ShakeyCam(1.0f, 8.0f, Vec3(1.0f, 0.0f, 0.0f), false, false));
    // He moves after the shake has begun. The follow must ignore this until the shake ends, or the
    // sum below would be off by the five units he moved.
    level.p->object().setPosition(Vec3(9.0f, 0.0f, 0.0f));
    level.step(3);
    EXPECT_NEAR(camera.position().x, 4.0f + 0.125f + 0.25f + 0.375f + 0.5f, 1e-4f) << "the shake alone moves it";
    // Three steps and these five make the eight of the shake. It comes to rest at the hitman's
    // present x of 9, not at the 4 where it started.
    level.step(5);
    EXPECT_FALSE(m.shakeyCamEnabled);
    EXPECT_FLOAT_EQ(camera.position().x, 9.0f) << "at rest where the follow keeps it";
}

TEST(CameraFollow, TheBlurIsOnExactlyWhileFocusIs) {
    StillLevel level;
    auto* blur = level.camera().getComponent<LensDistortionBlur>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled());
    level.p->focusOn = true;
    // The director reads focusOn while the level steps, so both the blur and the time scale are
    // checked after a frame.
    level.step();
    EXPECT_TRUE(blur->enabled());
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 0.25f);
    level.p->focusOn = false;
    level.step();
    EXPECT_FALSE(blur->enabled());
}

TEST(ActionCameras, FacingAWayTakesThatPlacementAndFacingNeitherOnlyAims) {
    StillLevel level;
    player::Player1Controls& p = *level.p;
    Object& camera = level.camera();
    p.doActionMode = true;
    // With neither direction set there is no placement to choose. The camera keeps its position
    // and still turns to the aim target.
    p.faceright = false;
    p.faceleft = false;
    const Vec3 before = camera.position();
    level.step();
    EXPECT_LT(glm::distance(camera.position(), before), 1e-5f) << "no placement, no move";
    EXPECT_TRUE(looksAt(camera, p.cameraLookAtTarget->position()));

    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        p.faceright = right;
        p.faceleft = !right;
        level.step(2);  // the first frame lands within a few hundredths, the second on it
        EXPECT_LT(glm::distance(camera.position(), level.placement(0, right).position()), 0.01f);
        EXPECT_TRUE(looksAt(camera, p.cameraLookAtTarget->position()));
        // Close beside him, framing the fight from behind his shoulder.
        EXPECT_LT(glm::distance(camera.position(), p.object().position()), 8.0f);
        EXPECT_LT(camera.position().z, -3.0f) << "in front of every wall of the floor";
    }
}

TEST(ActionCameras, JudoAndExecutionPlacementsFollowTheFlags) {
    // The fields a and b go to aexecutecam and bexecutecam; pair and right name the placement the
    // camera must end on.
    struct Case {
        int stage;
        bool faceright, grabRight, grabLeft;
        bool a, b;
        int pair;
        bool right;
    };
    // In stage 1 the execution flags pick the side: both rows face right, yet a leads to the left
    // placement of pair 1 and b to the right one. In stage 2 the facing picks the side, and a grab
    // on that side moves the camera from pair 2 to pair 3.
    const Case cases[] = {
        {1, true, false, false, true, false, 1, false}, {1, true, false, false, false, true, 1, true},
        {2, true, false, false, false, false, 2, true}, {2, false, false, false, false, false, 2, false},
        {2, true, true, false, false, false, 3, true},  {2, false, false, true, false, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " pair " << c.pair << (c.right ? " right" : " left"));
        // A fresh level for each row, so that no flag or camera position is carried over from the
        // row before.
        StillLevel level;
        player::Player1Controls& p = *level.p;
        p.doActionMode = true;
        p.KumiKataStage = c.stage;
        p.faceright = c.faceright;
        p.faceleft = !c.faceright;
        p.specialGrabRight = c.grabRight;
        p.specialGrabLeft = c.grabLeft;
        level.master->aexecutecam = c.a;
        level.master->bexecutecam = c.b;
        level.step(2);
        EXPECT_LT(glm::distance(level.camera().position(), level.placement(c.pair, c.right).position()), 0.01f);
        EXPECT_TRUE(looksAt(level.camera(), p.cameraLookAtTarget->position()));
    }
}

TEST(ActionCameras, TheStage2ExecutionTurnsForASecondOfRealTimeThenWatchesTheChest) {
    StillLevel level;
    player::Player1Controls& p = *level.p;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    p.doActionMode = true;
    p.KumiKataStage = 2;
    p.focusOn = true;  // a quarter of the world's speed: the turn runs on real time
    m.cexecutecam = true;
    m.ExecutecamIsOn = true;
    const Object& place = level.placement(4, false);

    // The expected rotation is built up in step with the camera. Each frame turns from the
    // rotation already reached, by a fraction that itself grows, so the angle left shrinks by the
    // factor 1 - slerp each time. With fractions of 1/60, 2/60 and 3/60 about 90 percent of the
    // turn is left after three frames.
    Quat expected = camera.rotation();
    const double start = level.harness.engine().time().realTime();
    int frames = 0;
    while (m.slerp < 1.0f) {
        // The limit also catches a turn that runs on the slowed time: at a quarter of the speed it
        // would need about 240 frames.
        ASSERT_LT(++frames, 100);
        level.step();
        // In the frame that completes the turn the camera already looks at the chest, so the
        // placement's rotation no longer applies.
        if (m.slerp >= 1.0f) break;
        expected = slerp(expected, place.rotation(), m.slerp);
        EXPECT_TRUE(sameRotation(camera.rotation(), expected)) << "frame " << frames;
    }
    EXPECT_NEAR(level.harness.engine().time().realTime() - start, 1.0, 1.5 / 60.0);
    EXPECT_LT(glm::distance(camera.position(), place.position()), 0.05f);
    // Checked over several frames, since the camera has to stay on the chest and not just pass it
    // at the end of the turn.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(looksAt(camera, p.player1chest->position()));
        level.step();
    }
}

TEST(ActionCameras, TheGlideHomeEndsOnTheHomePlacementAndResetsTheSlowMotion) {
    StillLevel level;
    player::Player1Controls& p = *level.p;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    p.doActionMode = true;
    p.faceright = true;
    level.step(3);
    ASSERT_GT(glm::distance(camera.position(), m.cameraLoc->position()), 5.0f) << "action mode zooms in";

    // A value other than the normal 0.25, so that the reset at the end of the glide can be seen.
    p.timeManager->slowdownFactor = 0.6f;
    m.aexecutecam = m.cexecutecam = m.ExecutecamIsOn = true;
    // The sequence runs up to its first wait at once, which is why action mode is already off on
    // the next line. The glide itself needs the frames that follow.
    m.startSequence(m.ResetActionSystem(Vec3(0.0f), 0.001f));
    EXPECT_FALSE(p.doActionMode);
    int frames = 0;
    // ExecutecamIsOn stays set for as long as the glide runs, so its clearing marks the end.
    while (m.ExecutecamIsOn) {
        ASSERT_LT(++frames, 100);
        level.step();
    }
    EXPECT_NEAR(float(frames), 60.0f, 1.5f) << "about a second of real time";
    EXPECT_LT(glm::distance(camera.position(), m.cameraLoc->position()), 1e-3f);
    EXPECT_TRUE(sameRotation(camera.rotation(), m.cameraLoc->rotation(), 1e-6f));
    EXPECT_FLOAT_EQ(p.timeManager->slowdownFactor, 0.25f);
    EXPECT_EQ(m.slerp, 0.0f);
    EXPECT_FALSE(m.aexecutecam || m.bexecutecam || m.cexecutecam || m.dexecutecam);
}

TEST(ActionCameras, TheActionButtonZoomsInAndItsSecondPressGlidesHome) {
    // The hitman's controller runs in this test, because the button goes through it. The same call
    // enters action mode and, pressed again, leaves it.
    Level level;
    player::Player1Controls& p = *level.p;
    match::MasterScript& m = *level.master;
    Object& camera = level.camera();
    const Vec3 home = camera.position();
    p.doactionmode();
    level.step(5);
    ASSERT_TRUE(p.doActionMode);
    EXPECT_GT(glm::distance(camera.position(), home), 5.0f);
    p.doactionmode();
    EXPECT_FALSE(p.doActionMode);
    // The glide takes about 60 frames; ten more let the ordinary follow take over, which is what
    // the x check looks at.
    level.step(70);
    EXPECT_LT(glm::distance(camera.position(), m.cameraLoc->position()), 1e-3f);
    EXPECT_NEAR(camera.position().x, p.object().position().x, 1e-4f);
}

TEST(ActionCameras, AnEmptyFocusMeterEndsActionModeWithTheGlide) {
    StillLevel level;
    player::Player1Controls& p = *level.p;
    p.doActionMode = true;
    p.faceright = true;
    // One step with this tick set must end action mode without the button being pressed.
    p.focusMeterEmptyTick = true;
    level.step();
    EXPECT_FALSE(p.doActionMode);
    level.step(70);
    EXPECT_LT(glm::distance(level.camera().position(), level.master->cameraLoc->position()), 1e-3f);
}

TEST(CameraBehaviours, LeavingAnExecutionStateSwitchesItsCamerasOff) {
    StillLevel level;
    match::MasterScript& m = *level.master;
    auto* animator = level.p->object().getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The behaviours are given nothing but the animator, so they depend on this lookup to reach
    // the right director.
    ASSERT_EQ(match::directorOfAnimated(*animator), &m);

    m.aexecutecam = m.bexecutecam = m.cexecutecam = m.ExecutecamIsOn = true;
    // A value halfway through a turn, to tell the two behaviours apart: the first leaves it and
    // cexecutecam alone, the second clears both.
    m.slerp = 0.5f;
    match::CameraBackToNormal().onStateExit(*animator, {}, 0);
    EXPECT_FALSE(m.aexecutecam || m.bexecutecam || m.ExecutecamIsOn);
    EXPECT_TRUE(m.cexecutecam);
    EXPECT_EQ(m.slerp, 0.5f);

    m.dexecutecam = m.ExecutecamIsOn = true;
    match::CameraBackToNormal2().onStateExit(*animator, {}, 0);
    EXPECT_FALSE(m.cexecutecam || m.dexecutecam || m.ExecutecamIsOn);
    EXPECT_EQ(m.slerp, 0.0f);
    // The behaviours must also be found by name, not just constructed directly as above.
    EXPECT_NE(makeStateBehaviour("CameraBackToNormal"), nullptr);
    EXPECT_NE(makeStateBehaviour("CameraBackToNormal2"), nullptr);
}

TEST(SmoothFollowTest, TrailsTheAimPointOrTheBarrelPointDuringAnExecution) {
    StillLevel level;
    auto* trail = level.harness.find<match::SmoothFollow>();
    ASSERT_NE(trail, nullptr);
    level.p->AIMhit.point = Vec3(6.0f, 2.0f, 0.0f);
    level.p->handgunHit.point = Vec3(-3.0f, 1.0f, 0.0f);
    // The object trails its target, so it needs a number of frames to close the gap.
    level.step(30);
    EXPECT_LT(glm::distance(trail->object().position(), Vec3(6.0f, 2.0f, 0.0f)), 1e-3f);
    level.master->ExecutecamIsOn = true;
    level.step(30);
    // The target is set outright and can be compared exactly, while the position only comes close
    // to it.
    EXPECT_EQ(trail->Target, Vec3(-3.0f, 1.0f, 0.0f));
    EXPECT_LT(glm::distance(trail->object().position(), Vec3(-3.0f, 1.0f, 0.0f)), 1e-3f);
}
