#pragma once
// An engine with an offscreen renderer, for pictures and pixel checks. Tests skip only when no
// offscreen GL context can be made at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/support/pictures.h"

namespace rendertest {

using namespace platform;

class RenderTest : public ::testing::Test {
protected:
    // The pixel checks compare exact pictures, so the edge smoothing is off unless a test asks
    // for it (quality_test.cpp checks it on its own).
    RenderSettings renderSettings{.quality = RenderQuality::Medium, .antialiasing = false, .resolutionScale = 1.0f};

    void SetUp() override {
        setLogToStderr(false);
        engine = std::make_unique<Engine>(EngineOptions{true, 1.0f / 60.0f, 1});
        RendererOptions options;
        options.offscreen = true;
        options.width = 160;
        options.height = 120;
        options.shadowMapSize = 1024;
        options.render = renderSettings;
        const std::string error = installRenderer(*engine, options);
        if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen GL context: " << error;
        renderer = engine->service<Renderer>();
    }
    void TearDown() override {
        engine.reset();
        setLogToStderr(true);
    }

    // A scene with a camera at (0, 0, -10) looking along +z, plus whatever build adds.
    void scene(const std::function<void(Scene&)>& build) {
        engine->replaceSceneNow(1, "Fixture", {[build](Scene& s) {
                                    Object& cam = s.createObject("Camera");
                                    cam.setPosition({0.0f, 0.0f, -10.0f});
                                    Camera& camera = cam.addComponent<Camera>();
                                    camera.backgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
                                    build(s);
                                }});
    }

    ImageData frame(int frames = 1) {
        engine->runFrames(static_cast<uint64_t>(frames));
        EXPECT_EQ(renderer->lastFrameStats().glError, 0u) << "GL error in the frame";
        return renderer->readFrame();
    }

    // Pixel at a point given as fractions of the picture (0,0 top-left).
    static glm::ivec4 at(const ImageData& image, float fx, float fy) {
        return pixelAt(image, static_cast<int>(fx * (image.width - 1)), static_cast<int>(fy * (image.height - 1)));
    }
    static int brightness(const glm::ivec4& p) { return p.x + p.y + p.z; }
    // Sum of absolute channel differences over the whole picture.
    static long difference(const ImageData& a, const ImageData& b) {
        long sum = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return sum;
    }

    static Object& addBox(Scene& s, const Vec3& position, const Vec3& size, MaterialPtr material) {
        Object& o = s.createObject("Box");
        o.setPosition(position);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = makeBox(size);
        r.sharedMaterial = std::move(material);
        return o;
    }
    static Light& addSun(Scene& s, const Vec3& eulerDegrees, bool shadows) {
        Object& o = s.createObject("Sun");
        o.setEulerAngles(eulerDegrees);
        Light& l = o.addComponent<Light>();
        l.type = LightType::Directional;
        l.castShadows = shadows;
        l.intensity = 1.0f;
        return l;
    }

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

}  // namespace rendertest
