// The render settings: the edge smoothing softens the stairs along a slanted edge and leaves
// flat areas exactly as they were; a scene drawn at a lower resolution still fills the whole
// picture; every quality draws the sun's shadows.
#include <string>

#include "render_fixture.h"

namespace rendertest {
namespace {

struct Edges : RenderTest {
    // A bright slab turned 20 degrees on black, lit by nothing but its own colour.
    void slab() {
        scene([](Scene& s) {
            Object& o = addBox(s, {0.0f, 0.0f, 0.0f}, Vec3(4.0f, 4.0f, 0.2f), makeMaterial(Vec4(1.0f), false));
            o.setEulerAngles({0.0f, 0.0f, 20.0f});
        });
    }
    // Pixels neither background nor slab: the steps of the edge blended.
    static int blended(const ImageData& image) {
        int n = 0;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) n += image.rgba[i] > 20 && image.rgba[i] < 235 ? 1 : 0;
        return n;
    }
};

struct SmoothEdges : Edges {
    SmoothEdges() { renderSettings.antialiasing = true; }
};

struct HalfResolution : Edges {
    HalfResolution() { renderSettings.resolutionScale = 0.5f; }
};

TEST_F(Edges, StepWithoutSmoothing) {
    slab();
    const ImageData image = frame();
    EXPECT_LT(blended(image), 10) << "without smoothing the edge is all steps";
}

TEST_F(SmoothEdges, BlendAlongTheEdgeAndLeaveFlatAreasAlone) {
    slab();
    const ImageData image = frame();
    EXPECT_GT(blended(image), 60) << "the slanted edges' steps are blended";
    EXPECT_EQ(brightness(at(image, 0.5f, 0.5f)), 3 * 255) << "the slab's middle keeps its colour";
    EXPECT_EQ(brightness(at(image, 0.05f, 0.05f)), 0) << "the background stays black";
}

TEST_F(HalfResolution, StillFillsThePicture) {
    slab();
    const ImageData image = frame();
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.height, 120);
    EXPECT_EQ(brightness(at(image, 0.5f, 0.5f)), 3 * 255);
    EXPECT_EQ(brightness(at(image, 0.05f, 0.05f)), 0);
    EXPECT_GT(blended(image), 60) << "stretched with filtering, not in blocks";
}

// A scene of nothing but its background (a menu's, under its interface) is one flat colour,
// which the edge smoothing and the stretch leave as it is: it is drawn without the screen pass,
// and a mesh in view brings the pass back.
struct SmoothedAndStretched : Edges {
    SmoothedAndStretched() {
        renderSettings.antialiasing = true;
        renderSettings.resolutionScale = 0.5f;
    }
};

TEST_F(SmoothedAndStretched, ABackgroundAloneNeedsNoScreenPass) {
    scene([](Scene& s) { s.find("Camera")->getComponent<Camera>()->backgroundColor = Vec4(0.2f, 0.4f, 0.6f, 1.0f); });
    const ImageData empty = frame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0) << "nothing drawn over the cleared picture";
    const glm::ivec4 background = at(empty, 0.0f, 0.0f);
    EXPECT_NEAR(background.x, 51, 1);
    EXPECT_NEAR(background.y, 102, 1);
    EXPECT_NEAR(background.z, 153, 1);
    EXPECT_EQ(background.w, 255);
    int others = 0;
    for (int y = 0; y < empty.height; ++y) {
        for (int x = 0; x < empty.width; ++x) others += pixelAt(empty, x, y) != background ? 1 : 0;
    }
    EXPECT_EQ(others, 0) << "the whole picture is the background";

    Object& o = addBox(engine->scene(), {0.0f, 0.0f, 0.0f}, Vec3(4.0f, 4.0f, 0.2f), makeMaterial(Vec4(1.0f), false));
    o.setEulerAngles({0.0f, 0.0f, 20.0f});
    const ImageData slab = frame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3) << "the slab, its smoothing at the scene's size and the stretch";
    EXPECT_GT(blended(slab), 60) << "its edges smoothed and stretched with filtering";
}

TEST_F(HalfResolution, SmoothsTheScenesOwnPixelsBeforeStretching) {
    slab();
    const ImageData stretched = frame();
    renderer->applyRenderSettings({.quality = RenderQuality::Medium, .antialiasing = true, .resolutionScale = 0.5f});
    const ImageData smoothed = frame();
    ASSERT_EQ(smoothed.width, 160);
    EXPECT_EQ(brightness(at(smoothed, 0.5f, 0.5f)), 3 * 255) << "the slab's middle keeps its colour";
    EXPECT_EQ(brightness(at(smoothed, 0.05f, 0.05f)), 0) << "the background stays black";
    EXPECT_GT(blended(smoothed), blended(stretched) + 20) << "the scene's steps are blended before they are stretched";
}

struct Quality : RenderTest, ::testing::WithParamInterface<RenderQuality> {
    Quality() { renderSettings.quality = GetParam(); }
};

TEST_P(Quality, DrawsTheSunsShadow) {
    scene([&](Scene& s) {
        addBox(s, {0.0f, -2.0f, 0.0f}, Vec3(12.0f, 0.2f, 12.0f), makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1.0f)));
        addBox(s, {0.0f, 0.5f, 0.0f}, Vec3(1.5f), makeMaterial(Vec4(0.8f, 0.2f, 0.2f, 1.0f)));
        Object& sun = s.createObject("Sun");
        sun.setEulerAngles({90.0f, 0.0f, 0.0f});
        Light& light = sun.addComponent<Light>();
        light.type = LightType::Directional;
        light.castShadows = true;
        light.shadowStrength = 1.0f;
        s.find("Camera")->setPosition({0.0f, 4.0f, -10.0f});
        s.find("Camera")->setEulerAngles({30.0f, 0.0f, 0.0f});
    });
    const ImageData image = frame();
    Camera& camera = *engine->scene().find("Camera")->getComponent<Camera>();
    const Vec2 size(160.0f, 120.0f);
    const Vec3 shaded = camera.worldToScreenPoint({0.6f, -1.9f, -0.6f}, size);
    const Vec3 open = camera.worldToScreenPoint({4.0f, -1.9f, -0.6f}, size);
    EXPECT_TRUE(renderer->lastFrameStats().shadowPass);
    EXPECT_LT(brightness(pixelAt(image, int(shaded.x), int(shaded.y))) * 2, brightness(pixelAt(image, int(open.x), int(open.y))));
}

std::string qualityName(const ::testing::TestParamInfo<RenderQuality>& quality) {
    return quality.param == RenderQuality::Low ? "Low" : quality.param == RenderQuality::High ? "High" : "Medium";
}

INSTANTIATE_TEST_SUITE_P(EveryQuality, Quality, ::testing::Values(RenderQuality::Low, RenderQuality::Medium, RenderQuality::High),
                         qualityName);

}  // namespace
}  // namespace rendertest
