// Offscreen pictures of the level, for a look by eye (written to the build folder): score pop-ups
// in front of a hit, which must read left to right in white, and action mode on either side,
// which must keep the hitman and the gunmen before him in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

using namespace platform;

TEST(ScorePicture, PopUpsReadLeftToRightInWhiteInFrontOfTheFight) {
    test_support::PictureLevel level;
    if (level.renderer() == nullptr) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    Renderer* renderer = level.renderer();
    match::MasterScript* master = level.master;
    ASSERT_NE(master, nullptr);
    level.step(10);
    master->score = 245.0f;
    const Vec3 hit(3.0f, 1.6f, 0.0f);
    master->startSequence(master->SpawnFlyingScore(50, hit + Vec3(0.0f, 0.0f, -1.0f)));
    master->startSequence(master->SpawnFlyingScore(15, Vec3(-2.5f, 1.2f, -1.0f)));
    level.draw(6);
    level.save("score_popups.png");

    const ImageData image = renderer->readFrame();
    ASSERT_GT(image.width, 0);
    const Camera* camera = master->Mcamera->getComponent<Camera>();
    Object& popUp = *master->FlyScoreCanvas->child(0);
    const auto* rect = popUp.getComponent<RectTransform>();
    ASSERT_TRUE(rect->laidOut());
    // Its rectangle's left edge shows left of its right edge, and its top above its bottom
    // (screen rows run down).
    const Vec2 size(float(image.width), float(image.height));
    const std::array<Vec3, 4> corners = rect->corners();
    const Vec3 topLeft = camera->worldToScreenPoint(corners[0], size);
    const Vec3 topRight = camera->worldToScreenPoint(corners[1], size);
    const Vec3 bottomLeft = camera->worldToScreenPoint(corners[3], size);
    EXPECT_LT(topLeft.x, topRight.x);
    EXPECT_LT(topLeft.y, bottomLeft.y);

    // Some of the pixels around it are near white.
    const Vec3 centre = camera->worldToScreenPoint(popUp.position(), size);
    int white = 0;
    for (int dy = -40; dy <= 40; ++dy) {
        for (int dx = -80; dx <= 80; ++dx) {
            const int px = int(centre.x) + dx;
            const int py = int(centre.y) + dy;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            const uint8_t* p = &image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4];
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        }
    }
    EXPECT_GT(white, 150);
    setLogToStderr(true);
}

TEST(ScorePicture, ActionModeFramesTheHitmanAndTheGunmenBeforeHimOnEitherSide) {
    setLogToStderr(false);
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        test_support::PictureLevel level;
        if (level.renderer() == nullptr) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        Renderer* renderer = level.renderer();
        match::MasterScript* master = level.master;
        player::Player1Controls* p = level.player;
        level.step(10);
        const float side = right ? 1.0f : -1.0f;
        // Gunmen at the near and the far stop before him.
        std::vector<Object*> gunmen;
        for (float distance : {3.5f, 7.0f}) {
            Object& g = level.harness.scene().instantiate(*master->StandardEnemy, Vec3(side * distance, 0.0f, 0.0f),
                                                          eulerToQuat({0.0f, 90.0f, 0.0f}));
            g.getComponent<Rigidbody>()->setKinematic(true);
            g.getComponent<enemy::EnemyControls>()->setEnabled(false);
            gunmen.push_back(&g);
        }
        p->setEnabled(false);
        p->doActionMode = true;
        p->faceright = right;
        p->faceleft = !right;
        level.draw(4);
        level.save(right ? "action_right.png" : "action_left.png");
        const ImageData image = renderer->readFrame();
        const Camera* camera = master->Mcamera->getComponent<Camera>();
        const Vec2 size(float(image.width), float(image.height));
        auto inFrame = [&](const Vec3& world) {
            const Vec3 s = camera->worldToScreenPoint(world, size);
            return s.z > 0.0f && s.x > 0.0f && s.x < size.x && s.y > 0.0f && s.y < size.y;
        };
        EXPECT_TRUE(inFrame(p->player1chest->position()));
        for (Object* g : gunmen) EXPECT_TRUE(inFrame(g->position() + Vec3(0.0f, 1.3f, 0.0f))) << g->position().x;
        // Closer than the side view: he fills more of the picture.
        EXPECT_LT(glm::distance(master->Mcamera->position(), p->object().position()), 8.0f);
    }
    setLogToStderr(true);
}
