// The gun's effects as a player sees them at 1920x1080, for a look by eye (effects_*.png in the
// build folder): the hitman firing at a gunman, from the side camera and in the action-mode
// close-up, with the flash at the muzzle, a case in flight and one on the floor, pink mist on
// the gunman's arm, bullet holes where the shots met the room, and the rain. The moment is set
// up by playing the effects the shot plays (where the shot rules place them is checked in the
// shooting tests); the frames before it are not drawn, so the test stays quick.
#include <gtest/gtest.h>

#include <string>

#include "frontend/profile_keys.h"
#include "match/physics_layers.h"
#include "platform/core/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "tests/support/level_fixture.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

using namespace platform;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct EffectsLevel : test_support::Level, test_support::HeldDrawing {
    EffectsLevel()
        : test_support::Level({.godMode = true,
                               .openingFrames = 2,
                               .beforeLoad = [](Harness& h) { h.profile().setInt(frontend::profile_keys::kWeatherFx, 1); }},
                              test_support::pictureHarnessOptions()),
          HeldDrawing(harness) {}
    const Camera& camera() { return *master->Mcamera->getComponent<Camera>(); }

    ImageData shoot(const std::string& name) {
        renderer()->window().resize(kWidth, kHeight);
        draw();
        save("effects_" + name + ".png");
        EXPECT_EQ(renderer()->lastFrameStats().glError, 0u) << name;
        return renderer()->readFrame();
    }

    Object& placeGunman(float x) {
        master->SpawnBottomRight();
        Object& g = *master->EnemiesInCurrentWave.back();
        g.setPosition({x, g.position().y, g.position().z});
        return g;
    }

    // Copies an impact effect where a ray from `from` along `dir` meets the room, facing out of it.
    void impactOnTheRoom(const Object& effect, const Vec3& from, const Vec3& dir) {
        RaycastHit hit;
        auto* world = harness.engine().service<PhysicsWorld>();
        ASSERT_TRUE(world->raycast(from, glm::normalize(dir), 100.0f, layerBit(match::kLayerLevel), hit));
        harness.engine().scene().instantiate(effect, hit.point, lookRotation(hit.normal), nullptr);
    }

    // The moment: the shots at the room have left their holes, the gunman's arm was hit a few
    // frames ago, and the pistol fires now, an earlier shot's case lying on the floor.
    void setUpTheMoment(Object& gunman) {
        const Vec3 muzzle = player->GunAim->position();
        for (const Vec3& dir : {Vec3(1.0f, -0.5f, 0.0f), Vec3(1.0f, -0.75f, 0.0f), Vec3(1.0f, 1.6f, 0.0f)})
            impactOnTheRoom(*player->bullethole, muzzle, dir);
        Object* arm = gunman.findDeep("leftupperarm");
        ASSERT_NE(arm, nullptr);
        harness.engine().scene().instantiate(*player->PinkMist, arm->position(), lookRotation(Vec3(1.0f, 0.2f, 0.0f)), arm);
        step(5);
        for (ParticleSystem* p :
             {player->muzzle.get(), player->Cartridge.get(), player->SmokeEffectBarrel.get(), player->SmokeEffectCartridge.get()})
            p->play();
    }
};

// The mean brightness of a square around a world point, 0..1.
float brightnessAround(const ImageData& image, const Camera& camera, const Vec3& world, int half) {
    const Vec3 s = camera.worldToScreenPoint(world, Vec2(float(image.width), float(image.height)));
    float sum = 0.0f;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const int px = int(s.x) + dx, py = int(s.y) + dy;  // screen points count from the top, as rows do
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            const uint8_t* p = &image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4];
            sum += float(p[0] + p[1] + p[2]) / (3.0f * 255.0f);
            ++n;
        }
    }
    return n > 0 ? sum / float(n) : 0.0f;
}

}  // namespace

TEST(EffectsPicture, TheShotReadsFromTheSideAndUpClose) {
    for (const bool closeUp : {false, true}) {
        SCOPED_TRACE(closeUp ? "action mode" : "side camera");
        EffectsLevel level;
        if (!level.available()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << level.harness.startError();
        level.step(240);
        const float x = level.player->object().position().x;
        Object& gunman = level.placeGunman(x + 4.0f);
        level.player->faceright = true;
        level.player->faceleft = false;
        level.player->Cartridge->play();  // the shot before, whose case comes to rest meanwhile
        level.step(130);                  // he stands ready, and the wave's banner has gone
        if (closeUp) level.player->doactionmode();
        level.step(8);
        level.setUpTheMoment(gunman);
        const ImageData image = level.shoot(closeUp ? "action" : "side");
        // The flash outshines everything round the muzzle; the earlier case lies on the floor.
        EXPECT_GT(brightnessAround(image, level.camera(), level.player->GunAim->position(), 3), 0.8f) << "the flash";
        const ParticleSystem& cases = *level.player->Cartridge;
        ASSERT_EQ(cases.particleCount(), 2u);
        EXPECT_NEAR(cases.particles()[0].position.y, cases.floorY() + cases.particles()[0].size * 0.5f, 1e-4f);
        EXPECT_EQ(cases.particles()[0].velocity, Vec3(0.0f)) << "at rest";
    }
}
