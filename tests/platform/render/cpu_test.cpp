// What the renderer's parts do without any GL: meshes, particles, textures, cameras, the GL
// feature check and the window settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl_program.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/settings/settings.h"

namespace {

using namespace platform;

// Every triangle's winding and normals point away from the shape's inside.
void expectOutward(const Mesh& mesh, const Vec3& inside, const std::string& name) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next shape.
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // Runs from the inside point to the middle of the triangle. Comparing with it is sound
        // only if the point sees all faces from behind, as the middle of a convex shape does.
        const Vec3 outward = (a + b + c) / 3.0f - inside;
        ASSERT_GT(glm::dot(face, outward), 0.0f) << name << " triangle " << i / 3 << " winds inwards";
        // Looks at the first corner of the triangle only; the other two are first corners of other
        // triangles at best.
        ASSERT_GT(glm::dot(mesh.normals[mesh.indices[i]], outward), 0.0f) << name << " normal " << i / 3 << " points inwards";
    }
}

TEST(Meshes, ClosedShapesFaceOutwards) {
    // The arrow is fetched by its index, 7, further down, so new shapes have to go after it. The
    // two outlines are wound opposite ways, and makeExtrusion() has to turn both outwards.
    const std::vector<std::pair<std::string, MeshPtr>> shapes = {
        {"box", makeBox({1.0f, 2.0f, 3.0f})},
        {"capsule", makeCapsule(0.5f, 2.0f)},
        {"smooth capsule", makeCapsule(0.5f, 2.0f, 10, 3, Shading::Smooth)},
        {"sphere", makeSphere(0.5f)},
        {"smooth sphere", makeSphere(0.5f, 12, 8, Shading::Smooth)},
        {"cylinder", makeCylinder(0.5f, 1.0f)},
        {"cone", makeFrustum(0.5f, 0.0f, 1.0f)},
        {"extruded arrow (clockwise)", makeExtrusion({{0, 0}, {0, 1}, {1, 1}, {1, 1.5f}, {2, 0.5f}, {1, -0.5f}, {1, 0}}, 0.5f)},
        {"extruded square (counter-clockwise)", makeExtrusion({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 0.5f)},
    };
    for (const auto& [name, mesh] : shapes) {
        const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        // For the convex shapes the middle of the bounds is certain to be inside.
        Vec3 inside = (lo + hi) * 0.5f;
        if (name.rfind("extruded arrow", 0) == 0) inside = {0.5f, 0.5f, 0.0f};  // a point inside both halves
        if (name.find("arrow") == std::string::npos) expectOutward(*mesh, inside, name);
        EXPECT_GT(mesh->triangleCount(), 4u) << name;
    }
    // The arrow is not convex: check its caps' and sides' orientation by area instead.
    const MeshPtr arrow = shapes[7].second;
    float signedVolume = 0.0f;
    for (size_t i = 0; i < arrow->indices.size(); i += 3) {
        const Vec3 a = arrow->positions[arrow->indices[i]], b = arrow->positions[arrow->indices[i + 1]],
                   c = arrow->positions[arrow->indices[i + 2]];
        // Adds the signed volume of the tetrahedron between the triangle and the origin. Over a
        // closed mesh the parts outside the shape cancel, so it doesn't matter where the origin
        // is; faces turned inwards would make the sum negative.
        signedVolume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    EXPECT_GT(signedVolume, 0.0f) << "a closed mesh with outward faces has positive volume";
    EXPECT_EQ(makeBox()->boundsMax(), Vec3(0.5f));
}

TEST(Meshes, FlatShadingSplitsCornersSmoothSharesThem) {
    const MeshPtr flat = makeSphere(1.0f, 8, 4, Shading::Flat);
    const MeshPtr smooth = makeSphere(1.0f, 8, 4, Shading::Smooth);
    EXPECT_EQ(flat->vertexCount(), flat->indices.size()) << "one vertex per triangle corner";
    EXPECT_LT(smooth->vertexCount(), flat->vertexCount());
    for (size_t i = 0; i < smooth->vertexCount(); ++i) {
        // The tolerance lets a normal lean about 11 degrees from the radius, since cos 11.5 is
        // about 0.98; such a coarse sphere needs some room.
        EXPECT_NEAR(glm::dot(smooth->normals[i], glm::normalize(smooth->positions[i])), 1.0f, 0.02f)
            << "a sphere's smooth normal is radial";
    }
    const MeshPtr plane = makePlane(Vec2(4.0f), 2);
    // Two segments to a side make 3 * 3 = 9 shared grid points.
    EXPECT_EQ(plane->vertexCount(), 9u);
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, kVecUp);
    const MeshPtr quad = makeQuad();
    EXPECT_EQ(quad->normals[0], Vec3(0.0f, 0.0f, -1.0f)) << "a quad faces the camera at -z";
    Mesh copy = *flat;
    EXPECT_NE(copy.id, flat->id) << "a copied mesh is uploaded on its own";
}

// Runs an engine by hand in frames of 0.1 seconds, so runFrames(n) moves the particles on by n
// tenths of a second. The log is kept off stderr while a test runs and switched back on after it.
class ParticleScene : public ::testing::Test {
protected:
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override { setLogToStderr(true); }
    void build(const std::function<void(Scene&)>& steps) { engine.replaceSceneNow(1, "Particles", {steps}); }
    Engine engine{EngineOptions{true, 0.1f, 1}};
};

TEST_F(ParticleScene, BurstsLiveTheirLifetimeAndContinuousEmissionKeepsItsRate) {
    ParticleSystem* burst = nullptr;
    ParticleSystem* stream = nullptr;
    build([&](Scene& s) {
        burst = &s.createObject("Burst").addComponent<ParticleSystem>();
        burst->playOnAwake = false;
        // A burst is a time and a count: 12 particles at the start and 5 more at 0.25 s, just
        // before the duration of 0.3 s ends.
        burst->bursts = {{0.0f, 12}, {0.25f, 5}};
        burst->duration = 0.3f;
        // Equal ends of the range give all particles the same life, so the counts below are exact.
        burst->startLifetime = {0.5f, 0.5f};
        stream = &s.createObject("Stream").addComponent<ParticleSystem>();
        stream->looping = true;
        stream->emissionRate = 20.0f;
        // Far longer than the 0.9 s until the count is checked, so no particle has died by then
        // and the count equals the number emitted.
        stream->startLifetime = {10.0f, 10.0f};
    });
    EXPECT_EQ(burst->particleCount(), 0u) << "waits for play()";
    burst->play();
    EXPECT_EQ(burst->particleCount(), 12u) << "the first burst leaves at once";
    engine.runFrames(3);  // 0.3 s: the second burst has gone too
    EXPECT_EQ(burst->particleCount(), 17u);
    engine.runFrames(3);  // 0.6 s: the first twelve have lived their half second
    // The twelve died at 0.5 s. The five left at 0.25 s or in the frame after it, so they live
    // until at least 0.75 s and are still there at 0.6.
    EXPECT_EQ(burst->particleCount(), 5u);
    engine.runFrames(3);
    EXPECT_FALSE(burst->isAlive());
    // 20 * 0.9 = 18, with 2 to spare for how emission falls into frames.
    EXPECT_NEAR(static_cast<float>(stream->particleCount()), 20.0f * 0.9f, 2.0f) << "20 per second for 0.9 s";

    // Finished, the burst rests out of the frame's calls: a play or an emit wakes it, and it runs
    // as it did (particles left unwoken would never age away).
    engine.runFrames(2);
    burst->play();
    engine.runFrames(3);
    EXPECT_EQ(burst->particleCount(), 17u) << "played again, it runs its schedule again";
    // 0.9 s after the second play(), past the end of the later burst's life.
    engine.runFrames(6);
    EXPECT_FALSE(burst->isAlive());
    burst->emit(4);
    engine.runFrames(4);
    // At 0.4 s the four are still within their half second; two frames later they are past it.
    EXPECT_EQ(burst->particleCount(), 4u);
    engine.runFrames(2);
    EXPECT_EQ(burst->particleCount(), 0u) << "emitted into a resting system, they live their half second";
    // The particles have most of their 10 s left, so the count can only reach zero at once if this
    // call removes them as well as ending emission.
    stream->stop(true, true);
    EXPECT_EQ(stream->particleCount(), 0u);
}

TEST(Textures, PngRoundTripAndClearErrors) {
    const TexturePtr checker = makeCheckerTexture({1, 0, 0, 1}, {0, 0, 1, 1}, 16, 4);
    const std::string path = ::testing::TempDir() + "ostrel_checker.png";
    // savePng() returns nothing on success and the error text on failure, so a value here means
    // that it failed.
    ASSERT_FALSE(savePng(path, *checker).has_value());
    std::string error;
    const TexturePtr back = loadTexture(path, &error);
    ASSERT_TRUE(back) << error;
    // PNG is lossless, so the pixels have to come back byte for byte.
    EXPECT_EQ(back->rgba, checker->rgba);
    std::remove(path.c_str());

    EXPECT_EQ(loadTexture("/no/such/picture.png", &error), nullptr);
    EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos) << error;
    const std::string broken = ::testing::TempDir() + "ostrel_broken.png";
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    // The file exists and can be read but doesn't start as a PNG does, so this reaches the
    // decoder's failure and not the one for opening a file.
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_EQ(loadTexture(broken, &error), nullptr);
    EXPECT_NE(error.find(broken), std::string::npos);
    std::remove(broken.c_str());
    // Ordinary files can't be created under /proc, not even by root, so the write fails whoever
    // runs the test.
    const auto unwritable = savePng("/proc/ostrel.png", *checker);
    ASSERT_TRUE(unwritable.has_value());
    EXPECT_NE(unwritable->find("/proc/ostrel.png"), std::string::npos);
    EXPECT_TRUE(savePng("/tmp/empty.png", ImageData{}).has_value());
    EXPECT_EQ(pixelAt(*checker, 0, 0), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(*checker, 99, 0), glm::ivec4(0)) << "outside reads as nothing";
}

TEST(Cameras, ScreenPointsAndRaysAgree) {
    setLogToStderr(false);
    Engine engine;
    Camera* camera = nullptr;
    engine.replaceSceneNow(1, "Cam", {[&](Scene& s) {
                               Object& o = s.createObject("Camera");
                               // The camera isn't turned and looks along +z, so the point (0, 1,
                               // 0) is straight ahead of it and lands in the middle of the window.
                               o.setPosition({0.0f, 1.0f, -10.0f});
                               camera = &o.addComponent<Camera>();
                           }});
    const Vec2 size(1280.0f, 720.0f);
    const Vec3 centre = camera->worldToScreenPoint({0.0f, 1.0f, 0.0f}, size);
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    // The third part is the distance ahead of the camera in world units, 0 - (-10) = 10, not a
    // depth between 0 and 1.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    const Vec3 right = camera->worldToScreenPoint({2.0f, 3.0f, 0.0f}, size);
    EXPECT_GT(right.x, 640.0f) << "+x is to the right";
    EXPECT_LT(right.y, 360.0f) << "+y is up, window y is down";
    const Ray ray = camera->screenPointToRay({right.x, right.y}, size);
    // Follows the ray to the plane z = 0, where the point was. Getting (2, 3) back shows that the
    // two conversions undo each other.
    const float t = (0.0f - ray.origin.z) / ray.direction.z;
    const Vec3 hit = ray.origin + ray.direction * t;
    EXPECT_NEAR(hit.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 3.0f, 1e-3f);
    setLogToStderr(true);
}

TEST(GlFeatures, MissingFeaturesAreNamed) {
    // A set of capabilities and the start of the message expected for it.
    struct Case {
        GlCapabilities caps;
        const char* missing;  // nullptr: nothing missing
    };
    // A lack of OpenGL ES is reported before one of GLSL: the case with versions 20 and 100 falls
    // short in both and names ES. The case with false and 46 is refused although its number is
    // higher, since it isn't ES at all.
    const Case cases[] = {
        {{true, 30, 300, 4096, 16}, nullptr},
        {{true, 32, 320, 16384, 16}, nullptr},
        {{true, 20, 100, 4096, 16}, "OpenGL ES 3.0"},
        {{false, 46, 460, 16384, 16}, "OpenGL ES 3.0"},
        {{true, 30, 100, 4096, 16}, "GLSL ES 3.00"},
        {{true, 30, 300, 1024, 16}, "textures of 1536 pixels"},
        {{true, 30, 300, 4096, 4}, "8 vertex attributes"},
    };
    for (const Case& c : cases) {
        // The second argument is the texture size needed: a limit of 4096 is enough for 1536, one
        // of 1024 isn't.
        const auto missing = missingFeature(c.caps, 1536);
        if (c.missing == nullptr) {
            // The message is only evaluated when the check fails, that is, when there is a value
            // to read.
            EXPECT_FALSE(missing.has_value()) << *missing;
        } else {
            ASSERT_TRUE(missing.has_value()) << c.missing;
            // rfind() from position 0 matches at the start only, so the text may go on after the
            // feature's name.
            EXPECT_EQ(missing->rfind(c.missing, 0), 0u) << *missing;
        }
    }
}

TEST(WindowSettings, DeclaredWithTheGameDefaults) {
    SettingsSchema schema;
    declareWindowSettings(schema);
    // Nothing is loaded or set before the reads below, so they return the declared defaults.
    Settings settings(schema);
    EXPECT_EQ(settings.getInt("window", "width"), 1280);
    EXPECT_EQ(settings.getInt("window", "height"), 720);
    EXPECT_FALSE(settings.getBool("window", "fullscreen"));
    EXPECT_FALSE(settings.getBool("window", "vsync")) << "vertical sync off: the game paces itself to 60 fps";
    // set() returns an error text when it refuses a value, so having a value is the expected
    // result.
    EXPECT_TRUE(settings.set("window", "width", 10).has_value()) << "a window too small to play in is refused";
}

}  // namespace
