// The level as a player sees it at 1920x1080, for a look by eye (written to the build folder as
// look_*.png): the first wave, the thirtieth with every gunman placed, an action-mode close-up, a
// pile of the fallen, the tally and the verdict, with every display option on. Each picture must
// draw without a GL error and show the figures apart from the room behind them. The frames that
// only set a moment up are drawn small, so the set stays quick in every suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "frontend/profile_keys.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "screens/VerdictSystemScript.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

namespace keys = frontend::profile_keys;
using namespace platform;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct LookLevel : LevelWithPanels, test_support::HeldDrawing {
    explicit LookLevel(bool spawning = false)
        : LevelWithPanels(
              [spawning](Harness& h) {
                  for (const char* key : {keys::kPostFx, keys::kWeatherFx, keys::kShadows, keys::kScorePopUps})
                      h.profile().setInt(key, 1);
                  h.settings().set("level", "spawnEnabled", spawning);
              },
              test_support::withPictures),
          HeldDrawing(harness) {}

    // Two frames at full size (the second has settled its targets), then the picture.
    ImageData shoot(const std::string& name) {
        renderer()->window().resize(kWidth, kHeight);
        renderer()->holdDrawing(false);
        harness.step(2);
        renderer()->holdDrawing(true);
        save("look_" + name + ".png");
        EXPECT_EQ(renderer()->lastFrameStats().glError, 0u) << name;
        return renderer()->readFrame();
    }

    Object& placeGunman(float x) {
        if (x > player->object().position().x)
            master->SpawnBottomRight();
        else
            master->SpawnBottomLeft();
        Object& g = *master->EnemiesInCurrentWave.back();
        Vec3 p = g.position();
        p.x = x;
        g.setPosition(p);
        return g;
    }

    // What the hitman's shot does at a kill, without the shot.
    static void kill(Object& gunman) {
        gunman.getComponent<enemy::EnemyControls>()->isdead = true;
        gunman.getComponent<enemy::EnemyPhysicsScript>()->RDKinematic = false;
        gunman.getComponent<Rigidbody>()->setUseGravity(false);
        gunman.getComponent<CapsuleCollider>()->setTrigger(true);
    }
};

// The mean colour of a small square around a world point, 0..1 per channel.
Vec3 colourAround(const ImageData& image, const Camera& camera, const Vec3& world, int half = 6) {
    const Vec3 s = camera.worldToScreenPoint(world, Vec2(float(image.width), float(image.height)));
    Vec3 sum(0.0f);
    int n = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const int px = int(s.x) + dx, py = int(s.y) + dy;  // screen points count from the top, as rows do
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            const uint8_t* p = &image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4];
            sum += Vec3(p[0], p[1], p[2]) / 255.0f;
            ++n;
        }
    }
    return n > 0 ? sum / float(n) : Vec3(0.0f);
}

float difference(const Vec3& a, const Vec3& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

// A figure reads against the room: his chest differs from the wall a little above his head. The
// chest is sampled halfway up from its joint to the neck's: a joint lies where its part meets the
// one below, so up close the spine's joint is the seam at his waist, a hundred pixels below the
// middle of his chest.
void expectStandsOut(const ImageData& image, const Camera& camera, Object& figure, const std::string& what) {
    const Object* neck = figure.findDeep("neck");
    const Object* chest = neck != nullptr ? neck->parent() : nullptr;
    ASSERT_NE(chest, nullptr) << what;
    const Vec3 body = colourAround(image, camera, (chest->position() + neck->position()) * 0.5f);
    const Vec3 wall = colourAround(image, camera, figure.position() + Vec3(0.0f, 4.6f, 0.6f));
    EXPECT_GT(difference(body, wall), 0.12f) << what << " melts into the wall";
}

}  // namespace

TEST(LookPicture, FirstWave) {
    {
        LookLevel level(true);
        if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        level.step(60 * 7);  // the banner goes, the first gunmen walk in and stop
        const ImageData image = level.shoot("wave1");
        const Camera& camera = *level.master->Mcamera->getComponent<Camera>();
        for (auto& g : level.master->EnemiesInCurrentWave)
            if (g) expectStandsOut(image, camera, *g, "a gunman of wave 1");
        expectStandsOut(image, camera, level.player->object(), "the hitman");
    }
}

TEST(LookPicture, ThirtiethWave) {
    {
        LookLevel level;
        if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        level.master->WAVE_COUNT = 30;
        level.step(10);
        for (int i = 0; i < 61; ++i) {
            i % 2 == 0 ? level.master->SpawnBottomRight() : level.master->SpawnBottomLeft();
            auto* gunman = level.master->EnemiesInCurrentWave.back()->getComponent<enemy::EnemyControls>();
            gunman->shortDistanceFromPlayer = i % 4 < 2;
            gunman->longDistanceFromPlayer = i % 4 >= 2;
        }
        // Sixty gunmen's hits would shake the camera off the floor: their shots pass him by and
        // meet the walls.
        for (const char* zone : {"Head", "Chest"})
            level.player->object().findDeep(zone)->getComponent<Collider>()->setEnabled(false);
        level.step(60 * 6);
        // A few already fallen among them.
        int fallen = 0;
        for (auto& g : level.master->EnemiesInCurrentWave)
            if (g && fallen < 6 && std::abs(g->position().x - level.player->object().position().x) < 8.0f) {
                LookLevel::kill(*g);
                ++fallen;
            }
        level.step(40);
        level.shoot("wave30");
    }
}

TEST(LookPicture, ActionModeCloseUp) {
    {
        LookLevel level;
        if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        level.step(10);
        const float x = level.player->object().position().x;
        std::vector<Object*> gunmen = {&level.placeGunman(x + 3.5f), &level.placeGunman(x + 7.0f)};
        level.step(60);
        level.player->faceright = true;
        level.player->faceleft = false;
        level.player->doactionmode();
        level.step(8);
        const ImageData image = level.shoot("action");
        const Camera& camera = *level.master->Mcamera->getComponent<Camera>();
        expectStandsOut(image, camera, level.player->object(), "the hitman up close");
        for (Object* g : gunmen) expectStandsOut(image, camera, *g, "a gunman up close");
    }
}

TEST(LookPicture, APileOfTheFallen) {
    {
        LookLevel level;
        if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        level.step(10);
        const float x = level.player->object().position().x;
        std::vector<Object*> pile;
        for (float dx : {2.6f, 3.0f, 3.3f, 3.7f, 4.1f, -2.8f, -3.4f, -4.0f}) pile.push_back(&level.placeGunman(x + dx));
        level.step(30);
        for (Object* g : pile) LookLevel::kill(*g);
        level.step(80);  // they fall and come to rest, well before they are taken away
        level.shoot("ragdolls");
    }
}

TEST(LookPicture, TallyAndVerdict) {
    LookLevel level;
    if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
    level.step(30);
    level.clearWave(9, 4, 3, 2, 1);
    ASSERT_TRUE(level.runUntil([&] { return level.tallyCounted(); }));
    level.shoot("tally");
    level.renderer()->window().resize(320, 200);
    level.tally->continueButton->click();
    level.step(30);
    screens::VerdictSystemScript& v = level.startVerdict();
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    v.continueFromSliderSystemButton->click();
    level.step(600);  // the line is typed
    level.shoot("verdict");
}
