// Offscreen pictures of the level, for a look by eye (written to the build folder): score pop-ups
// in front of a hit, which must read left to right in white, and action mode on either side,
// which must keep the hitman and the gunmen before him in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/runtime/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/Player1Controls.h"
#include "tests/support/pictures.h"

using namespace platform;

TEST(ScorePicture, PopUpsReadLeftToRightInWhiteInFrontOfTheFight) {
    setLogToStderr(false);
    Harness harness([] {
        HarnessOptions options;
        options.schema = content::gameSettingsSchema;
        options.offscreenPictures = true;
        return options;
    }());
    Renderer* renderer = harness.engine().service<Renderer>();
    if (renderer == nullptr) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << harness.startError();
    harness.settings().set("level", "spawnEnabled", false);
    harness.settings().set("help", "controlsCard", false);  // pictures of the level itself
    content::registerGameScenes(harness.engine());
    harness.loadScene(content::kLevelScene);
    auto* master = harness.find<match::MasterScript>();
    ASSERT_NE(master, nullptr);
    harness.step(10);
    master->score = 245.0f;
    const Vec3 hit(3.0f, 1.6f, 0.0f);
    master->startSequence(master->SpawnFlyingScore(50, hit + Vec3(0.0f, 0.0f, -1.0f)));
    master->startSequence(master->SpawnFlyingScore(15, Vec3(-2.5f, 1.2f, -1.0f)));
    harness.step(6);
    EXPECT_FALSE(renderer->saveScreenshot(std::string(OSTREL_BINARY_DIR) + "/score_popups.png").has_value());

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
        Harness harness([] {
            HarnessOptions options;
            options.schema = content::gameSettingsSchema;
            options.offscreenPictures = true;
            return options;
        }());
        Renderer* renderer = harness.engine().service<Renderer>();
        if (renderer == nullptr) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << harness.startError();
        harness.settings().set("level", "spawnEnabled", false);
        harness.settings().set("help", "controlsCard", false);  // pictures of the level itself
        content::registerGameScenes(harness.engine());
        harness.loadScene(content::kLevelScene);
        auto* master = harness.find<match::MasterScript>();
        auto* p = harness.find<player::Player1Controls>();
        harness.step(10);
        const float side = right ? 1.0f : -1.0f;
        // Gunmen at the near and the far stop before him.
        std::vector<Object*> gunmen;
        for (float distance : {3.5f, 7.0f}) {
            Object& g = harness.scene().instantiate(*master->StandardEnemy, Vec3(side * distance, 0.0f, 0.0f),
                                                    eulerToQuat({0.0f, 90.0f, 0.0f}));
            g.getComponent<Rigidbody>()->setKinematic(true);
            g.getComponent<enemy::EnemyControls>()->setEnabled(false);
            gunmen.push_back(&g);
        }
        p->setEnabled(false);
        p->doActionMode = true;
        p->faceright = right;
        p->faceleft = !right;
        harness.step(4);
        EXPECT_FALSE(renderer->saveScreenshot(std::string(OSTREL_BINARY_DIR) + (right ? "/action_right.png" : "/action_left.png"))
                         .has_value());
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
