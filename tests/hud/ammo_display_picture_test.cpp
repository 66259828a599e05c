// The ammunition display in the drawn level at the screen shapes of phones held sideways: the
// whole row stands inside its HUD panel and keeps its size, and pictures of the row firing with
// the laser on are saved next to the build for a look (hud_<width>x<height>.png).
#include <gtest/gtest.h>

#include <string>

#include "hud/AmmoAnimationArray.h"
#include "hud/AmmoBulletAnimation.h"
#include "hud/HudModelAnchor.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "player/Player1Controls.h"
#include "tests/support/picture_level.h"
#include "tests/support/pictures.h"

using namespace platform;

namespace {

struct Shape {
    int width, height;
};

TEST(AmmoDisplayPicture, TheRowStandsInItsPanelOnEveryScreenShape) {
    test_support::PictureLevel level({.openingFrames = 10});
    if (!level.available()) SKIP_WITHOUT_PICTURES() << level.harness.startError();
    Harness& harness = level.harness;
    Renderer* renderer = level.renderer();
    auto* row = harness.find<hud::AmmoAnimationArray>();
    auto* anchor = harness.find<hud::HudModelAnchor>();
    auto* p = harness.find<player::Player1Controls>();
    ASSERT_TRUE(row != nullptr && anchor != nullptr && p != nullptr);
    p->laserUnlocked = true;
    const Camera& camera = *anchor->camera.get();

    // 16:9, a 19.5:9 phone, 20:9 and 4:3.
    for (const Shape shape : {Shape{1280, 720}, Shape{2340, 1080}, Shape{2400, 1080}, Shape{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        renderer->window().resize(shape.width, shape.height);
        row->resetBullets();
        harness.step(4);
        const Vec2 screen(float(shape.width), float(shape.height));
        const auto corners = anchor->node->corners();  // window pixels, y down
        const float left = corners[0].x, right = corners[1].x, top = corners[0].y, bottom = corners[3].y;
        float lowest = 1e9f, highest = -1e9f;
        for (const auto& c : row->bullet) {
            for (const Object* half : {c->bullet.get(), c->shell.get()}) {
                const Vec3 at = camera.worldToScreenPoint(half->position(), screen);
                EXPECT_GT(at.z, camera.nearClip);
                EXPECT_TRUE(at.x > left && at.x < right && at.y > top && at.y < bottom)
                    << half->name() << " of " << c->object().name() << " at " << at.x << ", " << at.y;
                lowest = std::min(lowest, at.y);
                highest = std::max(highest, at.y);
            }
        }
        // The row keeps its share of the HUD's height whatever the screen's width (from shell to
        // bullet centres): 0.04 of the screen where the HUD scales by the height (16:9 and wider),
        // as much less as the HUD is scaled down to keep its width on a narrower screen.
        const auto* hudCanvas = anchor->node->object().root().getComponent<Canvas>();
        ASSERT_NE(hudCanvas, nullptr);
        const float hudHeight = hudCanvas->scaleFactor() * 1080.0f;
        EXPECT_NEAR((highest - lowest) / hudHeight, 0.04f, 0.005f);
        if (shape.width * 9 >= shape.height * 16) {
            EXPECT_NEAR((highest - lowest) / screen.y, 0.04f, 0.005f);
        }

        // Two shots, a few frames into their flight, for the picture.
        for (int index : {7, 6}) {
            hud::AmmoBulletAnimation& c = *row->bullet[size_t(index)].get();
            for (int tries = 0; tries < 3 && c.rbShell->isKinematic(); ++tries) {
                c.bulletAvailable = true;
                p->shotbool = true;
                harness.step(1);
            }
            EXPECT_FALSE(c.rbShell->isKinematic());
            level.draw(4);
        }
        level.save("hud_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png");
        EXPECT_EQ(renderer->lastFrameStats().glError, 0u);
    }
}

}  // namespace
