// The game's effect presets on the engine's particle system: copied at a hit point they spray
// along the surface's normal and clean up after themselves, played in place they reach every
// part, and the bullet hole's mark stays on what it marks.
#include <gtest/gtest.h>

#include <functional>

#include "content/effect_presets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"

namespace {

using namespace platform;
using namespace content;

class ParticleScene : public ::testing::Test {
protected:
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override { setLogToStderr(true); }
    void build(const std::function<void(Scene&)>& steps) { engine.replaceSceneNow(1, "Particles", {steps}); }
    Engine engine{EngineOptions{true, 0.1f, 1}};
};

TEST_F(ParticleScene, CopyAtAPointFacingANormalSpraysAlongTheNormal) {
    Object* templ = nullptr;
    build([&](Scene& s) {
        templ = &s.createTemplate("SparkTemplate");
        buildTargetSpark(s, templ);
    });
    const Vec3 normal(1.0f, 0.0f, 0.0f);
    Object& copy = engine.scene().instantiate(*templ, {5.0f, 1.0f, 0.0f}, lookRotation(normal));
    ParticleSystem* spark = copy.getComponentInChildren<ParticleSystem>();
    ASSERT_NE(spark, nullptr);
    ASSERT_GT(spark->particleCount(), 0u) << "a copied hit effect plays as it appears";
    for (const Particle& p : spark->particles()) {
        EXPECT_NEAR(glm::distance(p.position, Vec3(5.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), normal), 0.45f) << "within the cone around the normal";
    }
    EXPECT_EQ(templ->getComponentInChildren<ParticleSystem>()->particleCount(), 0u) << "the template itself never plays";
    engine.runFrames(10);
    EXPECT_EQ(engine.scene().find("TargetSpark"), nullptr) << "the spent effect removed itself";
}

TEST_F(ParticleScene, PlayAndStopReachTheChildren) {
    Object* flash = nullptr;
    build([&](Scene& s) { flash = &buildMuzzleFlash(s); });
    auto systems = flash->getComponentsInChildren<ParticleSystem>();
    ASSERT_GE(systems.size(), 2u);
    for (ParticleSystem* p : systems) EXPECT_FALSE(p->isPlaying()) << "played in place, not on creation";
    systems.front()->play();
    for (ParticleSystem* p : systems) EXPECT_GT(p->particleCount(), 0u);
    systems.front()->stop(true, true);
    for (ParticleSystem* p : systems) EXPECT_FALSE(p->isAlive());
}

TEST_F(ParticleScene, BulletHoleStaysOnItsSurface) {
    Object* wall = nullptr;
    Object* templ = nullptr;
    build([&](Scene& s) {
        wall = &s.createObject("Wall");
        templ = &s.createTemplate("HoleTemplate");
        buildBulletHole(s, templ);
    });
    Object& hole = engine.scene().instantiate(*templ, {0.0f, 1.0f, 4.0f}, lookRotation({0.0f, 0.0f, -1.0f}), wall);
    engine.runFrames(40);
    EXPECT_FALSE(hole.isBeingDestroyed()) << "the mark stays after its dust has settled";
    wall->setPosition({2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(hole.position().x, 2.0f, 1e-5f) << "and moves with what it marks";
}

}  // namespace
