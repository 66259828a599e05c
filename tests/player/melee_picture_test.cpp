// Offscreen pictures of the melee moves in the real level, for a look by eye (written to the build
// folder): the grip, the stage-1 execution at its shot, the hip throw in flight, the pin and the
// stage-2 execution at its shot, and both executions in action mode, where the execution cameras
// cut in. Each picture must have drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "player/Player1Controls.h"
#include "tests/support/picture_level.h"

using namespace platform;

namespace {

struct Pictures : test_support::PictureLevel {
    player::Player1Controls*& p = player;

    bool start() {
        if (renderer() == nullptr) return false;
        step(10);
        // Closer than in play, level with the pair.
        Object* camera = master->Mcamera.get();
        camera->setPosition(Vec3(camera->position().x, 2.0f, -9.0f));
        camera->setEulerAngles(Vec3(2.0f, 0.0f, 0.0f));
        Object& gunman = harness.scene().instantiate(*master->StandardEnemy, Vec3(1.5f, 0.0f, 0.0f), kQuatIdentity);
        (void)gunman;
        p->interactDir = 1;
        step(2);
        p->domelee();
        return true;
    }
    // Runs frames until `done` holds; `drawn`: every frame is drawn, so the one it ends on can be shot.
    void stepUntil(const std::function<bool()>& done, bool drawn = false) {
        renderer()->holdDrawing(!drawn);
        for (int i = 0; i < 600 && !done(); ++i) harness.step();
        renderer()->holdDrawing(true);
    }
    void shoot(const std::string& name) {
        EXPECT_EQ(renderer()->lastFrameStats().glError, 0u);
        save("melee_" + name + ".png");
    }
};

}  // namespace

TEST(MeleePicture, TheGripAndTheStandingExecution) {
    Pictures pics;
    if (!pics.start()) GTEST_SKIP() << "no offscreen drawing here";
    pics.draw(8);
    pics.shoot("grab");
    pics.stepUntil([&] { return pics.p->KumiKataStage == 1; });
    pics.draw(30);
    pics.shoot("grip");
    pics.p->doexecute();
    pics.stepUntil([&] { return pics.p->meleeshot; }, true);
    pics.shoot("kill1_shot");
    pics.draw(25);
    pics.shoot("kill1_fall");
    pics.stepUntil([&] { return !pics.p->meleekill; });
    pics.draw(20);
    pics.shoot("kill1_after");
}

TEST(MeleePicture, TheHipThrowAndTheExecutionOnTheFloor) {
    Pictures pics;
    if (!pics.start()) GTEST_SKIP() << "no offscreen drawing here";
    pics.stepUntil([&] { return pics.p->KumiKataStage == 1; });
    pics.harness.step(10);
    pics.p->domelee();
    pics.draw(14);
    pics.shoot("throw_in");
    pics.draw(14);
    pics.shoot("throw_over");
    pics.draw(40);
    pics.shoot("pin");
    pics.p->doexecute();
    pics.stepUntil([&] { return pics.p->meleeshot; }, true);
    pics.shoot("kill2_shot");
    pics.stepUntil([&] { return !pics.p->meleekill; });
    pics.draw(20);
    pics.shoot("kill2_after");
}

TEST(MeleePicture, InActionModeTheExecutionCamerasCutIn) {
    for (const bool thrown : {false, true}) {
        Pictures pics;
        if (!pics.start()) GTEST_SKIP() << "no offscreen drawing here";
        pics.stepUntil([&] { return pics.p->KumiKataStage == 1; });
        pics.p->doactionmode();
        pics.harness.step(3);
        if (thrown) {
            pics.p->domelee();
            pics.stepUntil([&] {
                return pics.p->object().getComponent<platform::Animator>()->currentStateInfo(0).isName("Melee.PinRight");
            });
        }
        pics.p->doexecute();
        pics.draw(2);  // drawn: the shot may come at once
        EXPECT_TRUE(pics.master->ExecutecamIsOn);
        EXPECT_TRUE(thrown ? pics.master->dexecutecam : pics.master->bexecutecam);
        pics.stepUntil([&] { return pics.p->meleeshot; }, true);
        pics.shoot(thrown ? "action_kill2" : "action_kill1");
    }
}
