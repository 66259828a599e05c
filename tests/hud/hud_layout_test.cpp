// The HUD on screens of every shape: the widening of its edge groups on screens that are not
// 16:9 (by 122.54 canvas units on a 2340 x 1080 phone, none on 1920 x 1080), kept inside the
// safe area and never added up when the window changes shape; and the touch controls kept
// clear of the hitman's lane, the band from the floor to above the heads where he and the
// gunmen stand, at every supported shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui_layouts.h"
#include "hud/AspectRatioFixer.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/runtime/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/level_fixture.h"

namespace {

using platform::Vec2;

// The real level on a screen of this size from its first frame on.
struct HudLevel : test_support::Level {
    hud::AspectRatioFixer* fixer = harness.find<hud::AspectRatioFixer>();

    explicit HudLevel(Vec2 screen) : test_support::Level({.godMode = true}) { resize(screen); }
    void resize(Vec2 screen) {
        platform::ScriptedInput size;
        size.screenSize = screen;
        harness.engine().service<platform::InputModule>()->inject(size);
        step(2);
    }
};

// Where the HUD file lays a top node out.
Vec2 laidOut(const std::string& name) {
    const platform::UiLayout* layout = content::gameLayout("hud");
    if (layout != nullptr) {
        for (const platform::UiNodeDesc& node : layout->nodes) {
            if (node.name == name) return node.position;
        }
    }
    ADD_FAILURE() << "hud.json has no top node " << name;
    return Vec2{0.0f};
}

std::vector<platform::RectTransform*> group(const std::vector<platform::Ref<platform::RectTransform>>& refs) {
    std::vector<platform::RectTransform*> rects;
    for (const auto& r : refs) {
        if (r) rects.push_back(r.get());
    }
    return rects;
}

// Every element at its laid-out place moved by `shift` along x (left group) and its opposite
// (right group).
void expectShifted(const hud::AspectRatioFixer& fixer, float shift) {
    for (platform::RectTransform* rect : group(fixer.HudLeft)) {
        const Vec2 home = laidOut(rect->object().name());
        EXPECT_NEAR(rect->anchoredPosition.x, home.x - shift, 1e-3f) << rect->object().name();
        EXPECT_EQ(rect->anchoredPosition.y, home.y) << rect->object().name();
    }
    for (platform::RectTransform* rect : group(fixer.HudRight)) {
        const Vec2 home = laidOut(rect->object().name());
        EXPECT_NEAR(rect->anchoredPosition.x, home.x + shift, 1e-3f) << rect->object().name();
        EXPECT_EQ(rect->anchoredPosition.y, home.y) << rect->object().name();
    }
}

TEST(HudOnEveryScreen, APhoneScreenWidensTheEdgeGroupsAndSixteenByNineKeepsTheLayout) {
    HudLevel phone({2340, 1080});
    ASSERT_NE(phone.fixer, nullptr);
    ASSERT_GE(phone.fixer->HudLeft.size(), 2u) << "the joystick and the bars";
    ASSERT_GE(phone.fixer->HudRight.size(), 5u) << "the five round buttons";
    EXPECT_EQ(phone.fixer->AR, Vec2(13, 6));
    EXPECT_FALSE(phone.fixer->SixteenNineRes);
    EXPECT_FALSE(phone.fixer->EighteenNineRes);
    EXPECT_TRUE(phone.fixer->widened());
    expectShifted(*phone.fixer, hud::AspectRatioFixer::kWidening);

    HudLevel monitor({1920, 1080});
    EXPECT_EQ(monitor.fixer->AR, Vec2(16, 9));
    EXPECT_TRUE(monitor.fixer->SixteenNineRes);
    EXPECT_FALSE(monitor.fixer->widened());
    expectShifted(*monitor.fixer, 0.0f);

    // A window turned from one shape to the other and back is fixed from the layout each time.
    monitor.resize({2340, 1080});
    expectShifted(*monitor.fixer, hud::AspectRatioFixer::kWidening);
    monitor.resize({2340, 1080});
    expectShifted(*monitor.fixer, hud::AspectRatioFixer::kWidening);
    monitor.resize({1280, 720});
    expectShifted(*monitor.fixer, 0.0f);

    // 2:1 widens too, and says so.
    HudLevel wide({2160, 1080});
    EXPECT_EQ(wide.fixer->AR, Vec2(2, 1));
    EXPECT_TRUE(wide.fixer->EighteenNineRes);
    EXPECT_FALSE(wide.fixer->SixteenNineRes);
    expectShifted(*wide.fixer, hud::AspectRatioFixer::kWidening);
}

// Window pixels (y down) of a rectangle's top and bottom edges.
struct Span {
    float top, bottom;
};
Span spanOf(const platform::RectTransform& rect) {
    const auto c = rect.corners();
    return {std::min(c[0].y, c[3].y), std::max(c[0].y, c[3].y)};
}

// An element the layout puts near an edge widens only as far as the safe area lets it; one
// already past the safe area's edge is left where it is rather than pulled in.
TEST(HudOnEveryScreen, WideningStopsAtTheSafeArea) {
    platform::Harness harness;
    hud::AspectRatioFixer* fixer = nullptr;
    platform::RectTransform *near = nullptr, *far = nullptr, *past = nullptr;
    harness.buildScene([&](platform::Scene& scene) {
        platform::Object& canvas = scene.createObject("HUD");
        canvas.addComponent<platform::Canvas>().fitReference = true;
        platform::Object& safe = scene.createObject("SafeArea", &canvas);
        safe.addComponent<platform::RectTransform>().stretch(48.0f, 48.0f, 24.0f, 24.0f);
        auto place = [&](const char* name, Vec2 anchor, Vec2 position) {
            platform::Object& o = scene.createObject(name, &canvas);
            auto& rect = o.addComponent<platform::RectTransform>();
            rect.place(anchor, position, {100.0f, 100.0f});
            return &rect;
        };
        near = place("Near", {0.0f, 0.0f}, {110.0f, 100.0f});   // its left edge 60 in: 12 to go
        far = place("Far", {1.0f, 0.0f}, {-300.0f, 100.0f});    // its right edge 250 in: room for all
        past = place("Past", {1.0f, 1.0f}, {-20.0f, -100.0f});  // its right edge 30 past the safe edge
        fixer = &canvas.addComponent<hud::AspectRatioFixer>();
        fixer->HudLeft = {*near};
        fixer->HudRight = {*far, *past};
        fixer->safeArea = safe.getComponent<platform::RectTransform>();
    });
    platform::ScriptedInput size;
    size.screenSize = Vec2{2340, 1080};
    harness.engine().service<platform::InputModule>()->inject(size);
    harness.step(2);
    ASSERT_TRUE(fixer->widened());
    EXPECT_NEAR(near->anchoredPosition.x, 98.0f, 1e-3f);
    EXPECT_NEAR(far->anchoredPosition.x, -300.0f + hud::AspectRatioFixer::kWidening, 1e-3f);
    EXPECT_NEAR(past->anchoredPosition.x, -20.0f, 1e-3f);
}

TEST(HudOnEveryScreen, TheTouchControlsLeaveTheHitmansLaneClear) {
    const char* const controls[] = {"JoystickL", "FireButton", "ActionButton", "FocusButton", "GrabButton", "ExecuteButton"};
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2340, 1080}, Vec2{2160, 1080}, Vec2{1440, 1080},
                              Vec2{1280, 400}, Vec2{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        HudLevel level(screen);
        const platform::Object* eye = level.harness.scene().find("Main Camera");
        ASSERT_NE(eye, nullptr);
        const auto* camera = eye->getComponent<platform::Camera>();
        // The floor where the hitman and the gunmen stand, and a head height above it with room
        // to spare; the camera looks square at the floor, so the band is the same across it.
        const float floor = camera->worldToScreenPoint({0.0f, 0.0f, 0.0f}, screen).y;
        const float heads = camera->worldToScreenPoint({0.0f, 2.1f, 0.0f}, screen).y;
        ASSERT_LT(heads, floor);
        for (const char* name : controls) {
            const platform::Object* node = level.harness.scene().find(name);
            ASSERT_NE(node, nullptr) << name;
            const Span span = spanOf(*node->getComponent<platform::RectTransform>());
            EXPECT_TRUE(span.bottom < heads || span.top > floor)
                << name << " spans " << span.top << ".." << span.bottom << " px, the lane " << heads << ".." << floor;
        }
    }
}

// A portrait window asks to be turned; a landscape one shows no such hint.
TEST(HudOnEveryScreen, APortraitWindowAsksToBeTurned) {
    HudLevel level({720, 1280});
    const platform::Object* hint = level.harness.scene().find("TurnHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    level.resize({1280, 720});
    EXPECT_FALSE(hint->activeSelf());
    level.resize({1080, 1920});
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
