// The on-screen joystick: values, dead zone, ownership by the touch that began on it, the pad's
// left stick and the mouse.
#include "platform/ui/joystick.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        area = &box("joystick", {0.0f, 0.0f}, {300, 300}, {400, 400});
        area->addComponent<Image>();
        Object& knobObject = box("knob", {0.5f, 0.5f}, {0, 0}, {100, 100}, area);
        knobObject.addComponent<Image>();
        joystick = &area->addComponent<OnScreenJoystick>();
        joystick->knob = Ref<RectTransform>(knobObject.getComponent<RectTransform>());
        joystick->range = 100.0f;
        centre = at(*area);
    }
    Object* area = nullptr;
    OnScreenJoystick* joystick = nullptr;
    Vec2 centre{0.0f};
};

TEST_F(JoystickTest, ATouchThatBeginsOnItOwnsItUntilItEnds) {
    struct Step {
        ScriptedInput input;
        Vec2 value;
        int owner;
    };
    std::vector<Step> steps;
    steps.push_back({ScriptedInput{}.touchDown(10, centre + Vec2{50, 0}), {0.5f, 0.0f}, 0});
    // A second finger on the area changes nothing: the first one owns it.
    steps.push_back({ScriptedInput{}.touchDown(11, centre + Vec2{-90, 0}), {0.5f, 0.0f}, 0});
    steps.push_back({ScriptedInput{}.touchMove(10, centre + Vec2{0, 80}), {0.0f, 0.8f}, 0});
    // Beyond the range the value stays on the unit circle, and the finger may leave the area.
    steps.push_back({ScriptedInput{}.touchMove(10, centre + Vec2{600, 800}), {0.6f, 0.8f}, 0});
    // Inside the dead zone it reads zero.
    steps.push_back({ScriptedInput{}.touchMove(10, centre + Vec2{5, -5}), {0.0f, 0.0f}, 0});
    steps.push_back({ScriptedInput{}.touchUp(10, centre), {0.0f, 0.0f}, OnScreenJoystick::kFree});
    // The second finger began on it while it was owned: it never takes it over.
    steps.push_back({ScriptedInput{}.touchMove(11, centre + Vec2{-100, 0}), {0.0f, 0.0f}, OnScreenJoystick::kFree});
    for (size_t i = 0; i < steps.size(); ++i) {
        frame(steps[i].input);
        EXPECT_NEAR(joystick->horizontal(), steps[i].value.x, 1e-4f) << "step " << i;
        EXPECT_NEAR(joystick->vertical(), steps[i].value.y, 1e-4f) << "step " << i;
        EXPECT_EQ(joystick->owner(), steps[i].owner) << "step " << i;
    }
    EXPECT_EQ(joystick->knob->anchoredPosition, Vec2(0.0f)) << "the knob returns to the centre";

    // A touch that begins elsewhere and slides onto the area does not drive it.
    frame(ScriptedInput{}.touchDown(12, centre + Vec2{1000, 0}));
    frame(ScriptedInput{}.touchMove(12, centre + Vec2{50, 0}));
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->horizontal(), 0.0f);
}

TEST_F(JoystickTest, APadStickAndTheMouseDriveItWhenNoTouchHoldsIt) {
    frame(ScriptedInput{}.padAdded(1).padAxis(1, PadAxis::LeftX, 1.0f).padAxis(1, PadAxis::LeftY, 0.0f));
    EXPECT_NEAR(joystick->horizontal(), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick->knob->anchoredPosition.x, 100.0f, 1e-3f);
    frame(ScriptedInput{}.padAxis(1, PadAxis::LeftX, 0.0f).padAxis(1, PadAxis::LeftY, -1.0f));
    EXPECT_NEAR(joystick->vertical(), 1.0f, 1e-5f) << "pushed up reads up";
    // A touch takes precedence over the stick while it holds the joystick.
    frame(ScriptedInput{}.touchDown(4, centre + Vec2{-50, 0}));
    EXPECT_NEAR(joystick->horizontal(), -0.5f, 1e-4f);
    EXPECT_EQ(joystick->vertical(), 0.0f);
    frame(ScriptedInput{}.touchUp(4, centre).padRemoved(1));
    frame();
    EXPECT_EQ(joystick->value(), Vec2(0.0f));

    frame(ScriptedInput{}.mouseDown(MouseButton::Left, centre));
    frame(ScriptedInput{}.mouseMove(centre + Vec2{0, -100}));
    EXPECT_EQ(joystick->owner(), UiModule::kMousePointer);
    EXPECT_NEAR(joystick->vertical(), -1.0f, 1e-5f);
    frame(ScriptedInput{}.mouseUp(MouseButton::Left, centre));
    EXPECT_FALSE(joystick->held());

    ui->setJoystickFromMouse(false);
    ui->setJoystickFromPad(false);
    frame(ScriptedInput{}.mouseDown(MouseButton::Left, centre + Vec2{100, 0}).padAdded(2).padAxis(2, PadAxis::LeftX, -1.0f));
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->value(), Vec2(0.0f));
}

}  // namespace
}  // namespace ui_test
