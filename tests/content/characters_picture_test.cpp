// An offscreen picture of both characters standing, walking, running, aiming and firing, for a
// look by eye (written to the build folder) and a check that every figure drew.
#include <gtest/gtest.h>

#include <string>

#include "content/gunman.h"
#include "content/hitman.h"
#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "tests/support/pictures.h"

using namespace platform;

namespace {

// One set of animator parameters, held unchanged for the whole run. The sign of aimh also picks
// the facing, so the gunmen's -6 turns them left, towards the hitmen.
struct Pose {
    float move;
    int aiming;
    float aimh, aimv;
    bool fire;
};

// Writes every parameter of the pose, so nothing is left over from an earlier frame or a default.
// Exactly one of FaceRight and FaceLeft ends up true, and an aimh of zero counts as right.
void drive(Animator& a, const Pose& p) {
    a.setFloat("Move", p.move);
    a.setInteger("Are We Aiming?", p.aiming);
    a.setFloat("Aimh", p.aimh);
    a.setFloat("Aimv", p.aimv);
    a.setBool("FaceRight", p.aimh >= 0.0f);
    a.setBool("FaceLeft", p.aimh < 0.0f);
    a.setBool("Fire", p.fire);
}

}  // namespace

TEST(CharactersPicture, BothFiguresStandWalkRunAimAndFire) {
    setLogToStderr(false);
    Engine engine;
    installPhysics(engine);
    installAnimation(engine);
    RendererOptions options;
    options.offscreen = true;
    options.width = 1600;
    options.height = 600;
    const std::string error = installRenderer(engine, options);
    // A machine that cannot draw offscreen ends the test here, before any scene is built.
    if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;

    // Entry i drives the i-th animator pushed below, so the scene must create its figures in the
    // order of these arrays.
    const Pose hitmanPoses[] = {{0, 0, 1, 0, false},    {0.05f, 0, 1, 0, false},   {0.11f, 0, 1, 0, false},
                                {0.2f, 0, 1, 0, false}, {0, 1, 0.8f, 0.5f, false}, {0, 1, 1, 0, true}};
    const Pose gunmanPoses[] = {{0, 0, -1, 0, false}, {-0.05f, 0, -1, 0, false}, {0, 1, -6, 1, false}, {0, 1, -6, 0, true}};
    std::vector<Animator*> hitmen;
    std::vector<Animator*> gunmen;
    // The callback fills hitmen and gunmen with pointers to components of this scene, so they are
    // good only while it stays loaded.
    engine.replaceSceneNow(1, "Picture", {[&](Scene& scene) {
                               Object& camera = scene.createObject("Main Camera");
                               camera.setPosition(Vec3(0.0f, 2.2f, -17.0f));
                               camera.addComponent<Camera>().backgroundColor = Vec4(0.55f, 0.62f, 0.7f, 1.0f);
                               Object& sun = scene.createObject("Sun");
                               sun.setEulerAngles(Vec3(40.0f, 30.0f, 0.0f));
                               auto& light = sun.addComponent<Light>();
                               light.type = LightType::Directional;
                               light.castShadows = true;
                               light.intensity = 1.1f;
                               Object& floor = scene.createObject("Floor");
                               // The box is one unit high and centred at -0.5, which puts its top
                               // at y = 0, the height the figures are placed at.
                               floor.setPosition(Vec3(0.0f, -0.5f, 0.0f));
                               auto& ground = floor.addComponent<MeshRenderer>();
                               ground.mesh = makeBox(Vec3(60.0f, 1.0f, 8.0f));
                               ground.sharedMaterial = makeMaterial(Vec4(0.35f, 0.33f, 0.3f, 1.0f));
                               // Ten figures share one row, 2.7 apart: the hitmen run from -13.5
                               // to 0, then x carries on and the gunmen stand from 2.7 to 10.8.
                               float x = -13.5f;
                               for (const Pose& p : hitmanPoses) {
                                   content::Hitman h = content::buildHitman(scene, Vec3(x, 0.0f, 0.0f));
                                   // Kinematic bodies are not moved by gravity or contacts, so
                                   // each figure keeps its place in the row.
                                   h.player->getComponent<Rigidbody>()->setKinematic(true);
                                   hitmen.push_back(h.player->getComponent<Animator>());
                                   (void)p;
                                   x += 2.7f;
                               }
                               // Only the copies made from this template are driven and checked;
                               // the template itself never enters gunmen.
                               content::Gunman g = content::buildGunmanTemplate(scene);
                               for (size_t i = 0; i < std::size(gunmanPoses); ++i) {
                                   Object& copy = scene.instantiate(*g.enemy, Vec3(x, 0.0f, 0.0f), kQuatIdentity);
                                   copy.getComponent<Rigidbody>()->setKinematic(true);
                                   gunmen.push_back(copy.getComponent<Animator>());
                                   x += 2.7f;
                               }
                           }});
    // The poses are set before each frame runs, and fifty frames give the animators time to leave
    // their starting state and settle.
    for (int frame = 0; frame < 50; ++frame) {
        for (size_t i = 0; i < hitmen.size(); ++i) drive(*hitmen[i], hitmanPoses[i]);
        for (size_t i = 0; i < gunmen.size(); ++i) drive(*gunmen[i], gunmanPoses[i]);
        engine.runFrame();
    }
    Renderer* renderer = engine.service<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lastFrameStats().glError, 0u);
    const std::string path = std::string(OSTREL_BINARY_DIR) + "/characters.png";
    // The optional carries a value only on failure, so an empty one means the picture was written.
    EXPECT_FALSE(renderer->saveScreenshot(path).has_value());
    // Every figure drew: around its chest the picture is not the background.
    ImageData image = renderer->readFrame();
    ASSERT_GT(image.width, 0);
    const Camera* camera = engine.scene().find("Main Camera")->getComponent<Camera>();
    std::vector<Animator*> all = hitmen;
    all.insert(all.end(), gunmen.begin(), gunmen.end());
    for (Animator* a : all) {
        const Vec3 chest = a->object().findDeep("spine")->position();
        // Passing the image's own size makes the result pixel coordinates that can index the
        // picture directly.
        const Vec3 screen = camera->worldToScreenPoint(chest, Vec2(float(image.width), float(image.height)));
        const int px = int(screen.x);
        const int py = int(screen.y);  // screen points and rows both run from the top
        // The index below is computed unchecked, so a chest outside the picture must stop the test
        // before the read.
        ASSERT_TRUE(px >= 0 && px < image.width && py >= 0 && py < image.height) << a->object().name();
        // Rows follow one another with four bytes a pixel: at width 1600, pixel (800, 300) starts
        // at byte (300 * 1600 + 800) * 4 = 1923200.
        const uint8_t* pixel = &image.rgba[(size_t(py) * size_t(image.width) + size_t(px)) * 4];
        const int sky = int(0.55f * 255);
        // Red and blue are compared with the camera's background, about 140 and 178, and their
        // differences added. A pixel of 130 and 165 gives 10 + 13 = 23 and still counts as
        // background; 120 and 150 gives 48 and passes.
        EXPECT_GT(std::abs(int(pixel[0]) - sky) + std::abs(int(pixel[2]) - int(0.7f * 255)), 30)
            << a->object().name() << " at " << px << "," << py;
    }
    setLogToStderr(true);
}
