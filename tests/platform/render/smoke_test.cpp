/*
 * Draws a box above a wide slab under a shadow-casting sun and saves the picture; frame() fails
 * the test on a GL error.
 */
#include "render_fixture.h"

namespace rendertest {

TEST_F(RenderTest, Smoke) {
    scene([](Scene& s) {
        addSun(s, {50.0f, 30.0f, 0.0f}, true);
        addBox(s, {0, 0, 0}, Vec3(2.0f), makeMaterial({0.9f, 0.3f, 0.2f, 1.0f}));
        addBox(s, {0, -1.5f, 0}, Vec3(10.0f, 0.2f, 10.0f), makeMaterial({0.6f, 0.6f, 0.6f, 1.0f}));
    });
    ImageData img = frame();
    savePng("/tmp/smoke.png", img);
}

}  // namespace rendertest
