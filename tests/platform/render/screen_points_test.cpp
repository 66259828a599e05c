// A camera's screen points land where the picture shows the point: a small bright ball is drawn
// and found in the picture, and its middle is compared with the camera's screen point of its
// centre, at a few cameras, screen shapes and with the focus lens bending the picture; a world
// canvas's quad (a score pop-up) lands on the same point, bent or not.
#include "render_fixture.h"

#include "platform/render/screen_effects.h"
#include "platform/render/window.h"

namespace rendertest {
namespace {

// The middle of the lit pixels, weighted by brightness; (-1, -1) when nothing is lit.
Vec2 litMiddle(const ImageData& image) {
    double sx = 0.0, sy = 0.0, sum = 0.0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            const int b = p[0] + p[1] + p[2];
            if (b < 60) continue;
            sx += (x + 0.5) * b;
            sy += (y + 0.5) * b;
            sum += b;
        }
    }
    return sum > 0.0 ? Vec2(float(sx / sum), float(sy / sum)) : Vec2(-1.0f);
}

struct Case {
    const char* what;
    int width, height;
    Vec3 eyeAngles;  // the camera's turn, degrees
    float fieldOfView;
    Vec3 ball;
    bool lens;
    float distortion, blur;
    float tolerance;  // pixels
};

}  // namespace

TEST_F(RenderTest, ScreenPointsLandWhereThePictureShowsThePoint) {
    const Case cases[] = {
        {"straight on, 16:9", 320, 180, Vec3(0.0f), 60.0f, {2.5f, 1.5f, 0.0f}, false, 0.0f, 0.0f, 0.75f},
        {"turned and tilted, 2:1", 360, 180, {8.0f, 20.0f, 0.0f}, 40.0f, {4.0f, -1.0f, 1.0f}, false, 0.0f, 0.0f, 0.75f},
        {"tall, 3:4", 180, 240, {-5.0f, -10.0f, 0.0f}, 50.0f, {-2.5f, 2.0f, -1.0f}, false, 0.0f, 0.0f, 0.75f},
        {"focus lens, unblurred", 320, 180, Vec3(0.0f), 40.0f, {1.6f, 1.2f, 0.0f}, true, 0.25f, 0.0f, 0.75f},
        {"strong lens near a corner, 4:3", 240, 180, {0.0f, 10.0f, 0.0f}, 60.0f, {6.5f, -3.5f, 2.0f}, true, 0.5f, 0.0f, 0.75f},
        // The blur trails copies of the ball inwards and outwards by a pixel or so.
        {"focus lens as the game sets it", 320, 180, {4.0f, 0.0f, 0.0f}, 40.0f, {-1.8f, -1.0f, 0.0f}, true, 0.25f, 0.6f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene([&](Scene& s) {
            Object& ball = s.createObject("Ball");
            ball.setPosition(c.ball);
            MeshRenderer& r = ball.addComponent<MeshRenderer>();
            r.mesh = makeSphere(0.12f, 16, 12, Shading::Smooth);
            r.sharedMaterial = makeMaterial(Vec4(1.0f), false);
        });
        Object& eye = *engine->scene().find("Camera");
        eye.setEulerAngles(c.eyeAngles);
        Camera& camera = *eye.getComponent<Camera>();
        camera.fieldOfView = c.fieldOfView;
        LensDistortionBlur& lens = eye.addComponent<LensDistortionBlur>();
        lens.distortion = c.distortion;
        lens.blur = c.blur;
        lens.setEnabled(c.lens);
        renderer->window().resize(c.width, c.height);
        const ImageData image = frame(2);
        ASSERT_EQ(image.width, c.width);
        const Vec2 size(float(c.width), float(c.height));
        const Vec2 drawn = litMiddle(image);
        ASSERT_GE(drawn.x, 0.0f) << "the ball is on screen";
        const Vec3 point = camera.worldToScreenPoint(c.ball, size);
        EXPECT_GT(point.z, 0.0f);
        EXPECT_NEAR(point.x, drawn.x, c.tolerance);
        EXPECT_NEAR(point.y, drawn.y, c.tolerance);
        if (c.lens) {
            // The bend moves it well away from the bare projection, which is what is drawn
            // without the lens.
            lens.setEnabled(false);
            const Vec3 bare = camera.worldToScreenPoint(c.ball, size);
            EXPECT_GT(glm::length(Vec2(bare) - drawn), 4.0f) << "the lens case shows the bend";
            lens.setEnabled(true);
        }
        // The ray through the screen point meets the ball's centre.
        const Ray ray = camera.screenPointToRay(Vec2(point), size);
        const Vec3 toBall = c.ball - ray.origin;
        EXPECT_LT(glm::length(toBall - ray.direction * glm::dot(toBall, ray.direction)), 1e-3f);
    }
}

TEST_F(RenderTest, WorldCanvasQuadsStayOnTheirPointUnderTheLens) {
    scene([](Scene&) {});
    Object& eye = *engine->scene().find("Camera");
    Camera& camera = *eye.getComponent<Camera>();
    camera.fieldOfView = 40.0f;
    LensDistortionBlur& lens = eye.addComponent<LensDistortionBlur>();
    lens.blur = 0.0f;
    renderer->window().resize(320, 180);
    const Vec2 size(320.0f, 180.0f);
    const Vec3 at(1.8f, 1.1f, 0.0f);
    for (const bool bent : {false, true}) {
        SCOPED_TRACE(bent ? "under the lens" : "unbent");
        lens.setEnabled(bent);
        UiCanvasBatch& canvas = renderer->uiDrawList().beginCanvas(CanvasSpace::World, 0);
        UiQuad q;
        const float h = 0.1f;
        q.corners[0] = at + Vec3(-h, h, 0.0f);
        q.corners[1] = at + Vec3(h, h, 0.0f);
        q.corners[2] = at + Vec3(h, -h, 0.0f);
        q.corners[3] = at + Vec3(-h, -h, 0.0f);
        q.color = Vec4(1.0f);
        canvas.quads.push_back(q);
        const ImageData image = frame();
        renderer->uiDrawList().clear();
        const Vec2 drawn = litMiddle(image);
        ASSERT_GE(drawn.x, 0.0f) << "the quad is on screen";
        const Vec3 point = camera.worldToScreenPoint(at, size);
        EXPECT_NEAR(point.x, drawn.x, 0.75f);
        EXPECT_NEAR(point.y, drawn.y, 0.75f);
    }
}

}  // namespace rendertest
