// The game's effect presets on the engine's particle system: copied at a hit point they spray
// along the surface's normal and clean up after themselves, played in place they reach every
// part, and the bullet hole's mark stays on what it marks, laid out for the side camera on floors.
#include <gtest/gtest.h>

#include <functional>

#include "content/effect_presets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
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

// From the side camera (about eleven degrees above the floor) a round floor mark is a thin line:
// on a floor it lies larger, longer toward the viewer and with its floor picture, whatever turn
// the copy came with; on a wall, and on a body part it rides with, it stays as it was.
TEST_F(ParticleScene, BulletHoleOnAFloorLiesLongTowardTheViewer) {
    Object* templ = nullptr;  // the hole itself, under a template root, as the pistols carry it
    Object* arm = nullptr;
    build([&](Scene& s) {
        templ = &buildBulletHole(s, &s.createTemplate("Effects"));
        arm = &s.createObject("Arm");
    });
    const Object* templateMark = templ->findDeep("Mark");
    ASSERT_NE(templateMark, nullptr);
    const MaterialPtr wallMaterial = templateMark->getComponent<MeshRenderer>()->sharedMaterial;
    struct Case {
        const char* what;
        Vec3 normal;
        bool onArm;
        bool laidForTheViewer;
    };
    const Case cases[] = {
        {"a floor", {0.0f, 1.0f, 0.0f}, false, true},
        {"a floor, the normal a hair off", {1e-4f, 1.0f, -2e-4f}, false, true},
        {"a gently sloping top", {0.3f, 0.95f, 0.0f}, false, true},
        {"a wall", {-1.0f, 0.0f, 0.0f}, false, false},
        {"the ceiling", {0.0f, -1.0f, 0.0f}, false, false},
        {"an arm's top", {0.0f, 1.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 n = glm::normalize(c.normal);
        Object& hole = engine.scene().instantiate(*templ, {1.0f, 0.0f, 0.0f}, lookRotation(n), c.onArm ? arm : nullptr);
        const Object& mark = *hole.findDeep("Mark");
        const MeshRenderer& drawn = *mark.getComponent<MeshRenderer>();
        // Its face looks out of the surface (the quad's face is its -z) a hair above it.
        EXPECT_NEAR(glm::dot(mark.rotation() * Vec3(0.0f, 0.0f, -1.0f), n), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(mark.position() - hole.position(), n), 0.004f, 1e-5f);
        if (c.laidForTheViewer) {
            const Vec3 length = mark.rotation() * Vec3(0.0f, 1.0f, 0.0f);
            EXPECT_LT(length.z, -0.95f) << "its length runs toward the viewer";
            EXPECT_GT(mark.localScale().y, mark.localScale().x * 2.0f);
            EXPECT_GT(mark.localScale().x, 1.0f) << "and it is wider than on a wall";
            EXPECT_NE(drawn.sharedMaterial->mainTexture, wallMaterial->mainTexture) << "drawn with the floor's picture";
        } else {
            EXPECT_EQ(mark.localScale(), Vec3(1.0f));
            EXPECT_EQ(mark.localRotation(), templateMark->localRotation());
            EXPECT_EQ(drawn.sharedMaterial, wallMaterial);
        }
        EXPECT_TRUE(drawn.sharedMaterial->decal);
    }
}

}  // namespace
