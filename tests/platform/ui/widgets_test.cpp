// Widgets under touches, the mouse and navigation: hit tests, clicks, selection, toggles,
// sliders, scroll bars, pointer enter and exit.
#include <string>
#include <vector>

#include "platform/ui/layout_group.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Appends one line per callback to a vector that the test owns, so the order of enters and exits
// can be compared as a whole. Both callbacks dereference the pointer unchecked: it must be set
// before a frame moves a pointer over the object, and the vector must outlive the last such frame.
class PointerLog : public ComponentOf<PointerLog> {
public:
    void onPointerEnter() override { events->push_back("enter " + object().name()); }
    void onPointerExit() override { events->push_back("exit " + object().name()); }
    std::vector<std::string>* events = nullptr;
};

// A click target reached by name rather than by a lambda: a button given this component and
// "Pressed" ends up in invokeMethod, and the count shows which instance was called.
class Clicks : public ComponentOf<Clicks> {
public:
    bool invokeMethod(std::string_view name) override {
        // False reports that the name is not handled here; the count stays as it was.
        if (name != "Pressed") return false;
        ++count;
        return true;
    }
    int count = 0;
};

using WidgetTest = UiFixture;

TEST_F(WidgetTest, HitTestsRespectInteractableAndTakingTouches) {
    // "front" lies over "back"; a tap on their common centre reaches one of them or neither.
    struct Case {
        const char* what;
        bool frontInteractable, frontTakesTouches, frontShown;
        // Expected clicks after a single tap, so each is 0 or 1.
        int frontClicks, backClicks;
    };
    const Case cases[] = {
        {"the front button takes the tap", true, true, true, 1, 0},
        {"a disabled front button swallows the tap", false, true, true, 0, 0},
        {"a front image that takes no touches lets it through", true, false, true, 0, 1},
        {"a hidden front button lets it through", true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene with a new canvas, so buttons and handlers of the
        // case before cannot take this tap.
        freshScene();
        Button& back = button("back", {0, 0}, {400, 300});
        // Made after "back" under the same canvas, so it lies on top. Its 200x100 fits inside the
        // 400x300 below, and the two share a centre.
        Button& front = button("front", {0, 0}, {200, 100});
        int frontClicks = 0, backClicks = 0;
        front.onClick.add([&] { ++frontClicks; });
        back.onClick.add([&] { ++backClicks; });
        front.interactable = c.frontInteractable;
        front.object().getComponent<Image>()->raycastTarget = c.frontTakesTouches;
        front.object().setActive(c.frontShown);
        // Measured on the back button because it is shown in every case. at() also runs the
        // layout, which no frame has done yet for these new widgets.
        Vec2 centre = at(back.object());
        tap(centre);
        EXPECT_EQ(frontClicks, c.frontClicks) << c.what;
        EXPECT_EQ(backClicks, c.backClicks) << c.what;
        // The hit test ignores interactable: in the disabled row it still finds the front button,
        // which is why that tap does not fall through to the back one.
        EXPECT_EQ(ui->hitTest(centre), c.frontShown && c.frontTakesTouches ? &front.object() : &back.object()) << c.what;
    }
}

TEST_F(WidgetTest, AClickNeedsPressAndReleaseOverTheButton) {
    Button& b = button("b", {0, 0});
    // A plain object outside the canvas; a handler's target need not be a widget.
    Clicks& target = scene().createObject("target").addComponent<Clicks>();
    b.onClick.add(target, "Pressed");
    Vec2 centre = at(b.object());

    frame(ScriptedInput{}.touchDown(1, centre));
    // Drag and release arrive in one frame, 500 to the right, while the button reaches only 100
    // from its centre.
    frame(ScriptedInput{}.touchMove(1, centre + Vec2{500, 0}).touchUp(1, centre + Vec2{500, 0}));
    // One more idle frame, so that a click delivered late would be counted too.
    frame();
    EXPECT_EQ(target.count, 0) << "released elsewhere";
    frame(ScriptedInput{}.touchDown(2, centre));
    frame(ScriptedInput{}.touchCancel(2));
    frame();
    EXPECT_EQ(target.count, 0) << "cancelled";

    // The mouse clicks once, though it is also a touch.
    frame(ScriptedInput{}.mouseMove(centre));
    frame(ScriptedInput{}.mouseDown(MouseButton::Left, centre));
    // The press shows in the same frame as the mouse-down, before any release.
    EXPECT_EQ(b.state(false), SelectableState::Pressed);
    EXPECT_EQ(b.object().getComponent<Image>()->tint(), b.colors.pressed) << "tinted while pressed";
    frame(ScriptedInput{}.mouseUp(MouseButton::Left, centre));
    frame();
    EXPECT_EQ(target.count, 1);
    // The mouse still rests on the button after the release, so it returns to highlighted, not to
    // its normal state.
    EXPECT_EQ(b.state(false), SelectableState::Highlighted);
    b.interactable = false;
    frame();
    // The pointer has not moved away: the disabled tint takes precedence over the highlight.
    EXPECT_EQ(b.object().getComponent<Image>()->tint(), b.colors.disabled);
}

// The handler is bound to the template's own Clicks. Instantiating has to point it at the copy's
// Clicks; otherwise every copy would report to the template.
TEST_F(WidgetTest, AButtonCopiedFromATemplateCallsTheCopysOwnHandler) {
    // The shop's item: a template button whose click reaches a component of its own.
    Object& item = scene().createTemplate("Item");
    item.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
    item.addComponent<Image>();
    Clicks& templateClicks = item.addComponent<Clicks>();
    item.addComponent<Button>().onClick.add(templateClicks, "Pressed");
    Object& slot = box("ItemSlot", {0.5f, 0.5f}, {0, 0}, {800, 200});
    Object& copy = scene().instantiate(item, &slot);
    tap(at(copy));
    EXPECT_EQ(copy.getComponent<Clicks>()->count, 1);
    EXPECT_EQ(templateClicks.count, 0);
    EXPECT_EQ(ui->hitTest(at(copy)), &copy);
    scene().destroy(copy);
    frame();
    // The slot's centre is where the copy stood. The slot has no image of its own, so with the
    // copy gone nothing is left there to hit.
    EXPECT_EQ(ui->hitTest(at(slot)), nullptr) << "a destroyed widget is never hit";
}

TEST_F(WidgetTest, PointerEnterAndExitReachTheComponentsUnderThePointer) {
    std::vector<std::string> events;
    Button& b = button("b", {0, 0});
    b.object().addComponent<PointerLog>().events = &events;
    Vec2 centre = at(b.object());
    // Starts 600 to the right, outside the 200 wide button, so the first event comes from moving
    // in and not from where the pointer began.
    frame(ScriptedInput{}.mouseMove(centre + Vec2{600, 0}));
    frame(ScriptedInput{}.mouseMove(centre));
    // A move that stays inside the button must not log a second enter.
    frame(ScriptedInput{}.mouseMove(centre + Vec2{10, 10}));
    frame(ScriptedInput{}.mouseMove(centre + Vec2{600, 0}));
    // A touch enters on press and leaves on release.
    frame(ScriptedInput{}.touchDown(3, centre));
    frame(ScriptedInput{}.touchUp(3, centre));
    frame();
    // Two pairs: the first from the mouse moving in and out, the second from the touch.
    EXPECT_EQ(events, (std::vector<std::string>{"enter b", "exit b", "enter b", "exit b"}));
}

// Three buttons stand in a row 300 apart, with a fourth 300 below the middle one, so each
// direction has one obvious neighbour. The steps build on each other: each expects the selection
// the previous one left.
TEST_F(WidgetTest, NavigationMovesTheSelectionAndSubmitClicksIt) {
    Button& left = button("left", {-300, 0});
    Button& middle = button("middle", {0, 0});
    Button& right = button("right", {300, 0});
    Button& below = button("below", {0, -300});
    std::vector<std::string> clicked;
    for (Button* b : {&left, &middle, &right, &below}) {
        std::string name = b->object().name();
        // The name is captured by value because it ends with the loop pass; the list outlives the
        // loop and is captured by reference.
        b->onClick.add([&clicked, name] { clicked.push_back(name); });
    }
    int cancels = 0;
    right.onCancel.add([&] { ++cancels; });

    ui->setSelected(&middle.object());
    frame(ScriptedInput{}.axis("Horizontal", 1.0f));
    EXPECT_EQ(ui->selected(), &right.object());
    // Held: no repeat before half a second, then one every tenth.
    for (int i = 0; i < 20; ++i) frame(ScriptedInput{}.axis("Horizontal", 1.0f));
    EXPECT_EQ(ui->selected(), &right.object()) << "nothing further right";
    // A frame without the axis lets go of the held direction before the keys take over.
    frame();
    frame(ScriptedInput{}.keyDown("down"));
    EXPECT_EQ(ui->selected(), &below.object());
    frame(ScriptedInput{}.keyUp("down").keyDown("up"));
    EXPECT_EQ(ui->selected(), &middle.object());
    frame(ScriptedInput{}.keyUp("up").keyDown("left"));
    EXPECT_EQ(ui->selected(), &left.object());
    frame(ScriptedInput{}.keyUp("left"));

    frame(ScriptedInput{}.keyDown("return"));
    EXPECT_EQ(clicked, std::vector<std::string>{"left"});
    frame(ScriptedInput{}.keyUp("return"));

    // The submit button's name changes while running: the old one no longer clicks.
    ui->setSubmitButton("Submit");
    frame(ScriptedInput{}.button("AP1"));
    frame(ScriptedInput{}.button("Submit"));
    // Two frames pressed a button but only one entry was added: "AP1" did nothing and "Submit"
    // clicked.
    EXPECT_EQ(clicked, (std::vector<std::string>{"left", "left"}));

    // A disabled selection does not submit; cancel reaches the selection.
    left.interactable = false;
    frame();
    frame(ScriptedInput{}.button("Submit"));
    EXPECT_EQ(clicked.size(), 2u);
    ui->setSelected(&right.object());
    ui->setCancelButton("Cancel");
    frame(ScriptedInput{}.button("BP1"));
    frame(ScriptedInput{}.button("Cancel"));
    // "BP1" is pressed before "Cancel" and must not count, so the total is 1 and not 2.
    EXPECT_EQ(cancels, 1);

    // A tap selects what it presses; a tap on nothing clears the selection.
    tap(at(below.object()));
    EXPECT_EQ(ui->selected(), &below.object());
    // Near the bottom-left corner of the screen, clear of all four buttons; the nearest edges are
    // at x 560 and y 190.
    tap(Vec2{50, 50});
    EXPECT_EQ(ui->selected(), nullptr);
}

// A toggle starts on, so the first setIsOn(false) is a change and the second is not. Handlers read
// isOn() themselves and must already see the new value.
TEST_F(WidgetTest, AToggleTellsItsHandlersWhenCodeOrATouchChangesIt) {
    Object& o = box("toggle", {0.5f, 0.5f}, {0, 0}, {100, 100});
    o.addComponent<Image>();
    Object& mark = box("mark", {0.5f, 0.5f}, {0, 0}, {50, 50}, &o);
    Toggle& toggle = o.addComponent<Toggle>();
    toggle.checkmark = Ref<Object>(mark);
    std::vector<bool> seen;
    toggle.onValueChanged.add([&] { seen.push_back(toggle.isOn()); });

    toggle.setIsOn(false);
    toggle.setIsOn(false);
    EXPECT_EQ(seen, std::vector<bool>{false}) << "only a change is told";
    EXPECT_FALSE(mark.activeSelf());
    tap(at(o));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark.activeSelf());
    // Changes the state without calling the handlers, so the list keeps its two entries.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetTest, SliderValuesStayInRangeAndFollowTheFinger) {
    Object& o = box("slider", {0.5f, 0.5f}, {0, 0}, {1000, 40});
    o.addComponent<Image>();
    Object& fill = box("fill", {0, 0}, {0, 0}, {0, 0}, &o);
    fill.getComponent<RectTransform>()->stretch();
    Slider& slider = o.addComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    slider.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
    int changes = 0;
    slider.onValueChanged.add([&] { ++changes; });

    struct Case {
        float set, expected;
        bool whole;
    };
    // The range is 0 to 10: -3 is raised to 0, 12 is cut to 10, and 2.6 becomes 3 once whole
    // numbers are asked for.
    const Case cases[] = {{4.0f, 4.0f, false}, {-3.0f, 0.0f, false}, {12.0f, 10.0f, false}, {2.6f, 3.0f, true}};
    for (const Case& c : cases) {
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
    }
    // The values run 4, 0, 10, 3; each differs from the one before, so each set is told once.
    EXPECT_EQ(changes, 4);
    slider.wholeNumbers = false;
    slider.setValue(2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    frame();
    // 2.5 of 10 is 0.25, and a quarter of the 1000 wide bar is 250. The fill is resized by the
    // frame, not by setValue.
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->rectSize().x, 250.0f) << "the fill covers a quarter";

    // A touch at three quarters of the bar, then dragged to its end and beyond.
    Vec2 centre = at(o);
    // 250 right of the centre is 750 of 1000, which is 7.5 of 10. The press alone sets the value,
    // without a drag.
    frame(ScriptedInput{}.touchDown(1, centre + Vec2{250, 0}));
    EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
    // The bar ends 500 from its centre. The drag keeps hold of the slider beyond that, and the
    // value stops at the maximum.
    frame(ScriptedInput{}.touchMove(1, centre + Vec2{900, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    frame(ScriptedInput{}.touchUp(1, centre + Vec2{900, 0}));
    // A slider shown as a bar: not interactable, its background keeps its colour, touches do nothing.
    slider.interactable = false;
    // A press on the centre would set 5 if the slider still listened.
    frame(ScriptedInput{}.touchDown(2, centre));
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    EXPECT_EQ(o.getComponent<Image>()->tint(), Vec4(1.0f));
}

TEST_F(WidgetTest, ARowSliderDragsOverItsBarAndStepsAlongItsAxis) {
    // An options row: the whole row is the slider (easy to reach), its bar sits on the right.
    Object& row = box("row", {0.5f, 0.5f}, {0, 0}, {800, 80});
    row.addComponent<Image>();
    // Anchored to the row's right edge and moved back 200, the 400 wide bar fills exactly the
    // right half of the 800 wide row.
    Object& bar = box("bar", {1.0f, 0.5f}, {-200, 0}, {400, 16}, &row);
    Object& fill = box("fill", {0, 0}, {0, 0}, {0, 0}, &bar);
    fill.getComponent<RectTransform>()->stretch();
    Object& handle = box("handle", {0.5f, 0.5f}, {0, 0}, {20, 50}, &bar);
    handle.addComponent<Image>();
    Slider& slider = row.addComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
    slider.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
    slider.setValueWithoutNotify(0.5f);
    frame();

    const Vec2 barCentre = at(bar);
    frame(ScriptedInput{}.touchDown(1, at(row) + Vec2{-300, 0}));  // on the row's label
    frame(ScriptedInput{}.touchMove(1, barCentre));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f) << "a press beside the bar only selects the row";
    frame(ScriptedInput{}.touchUp(1, barCentre));

    frame(ScriptedInput{}.touchDown(2, barCentre + Vec2{-200, 0}));  // the bar's left end
    EXPECT_NEAR(slider.value(), 0.0f, 1e-4f);
    // 100 past the centre is 300 of the bar's 400, giving 0.75. Measured over the row, the same
    // point would give 700 of 800, or 0.875.
    frame(ScriptedInput{}.touchMove(2, barCentre + Vec2{100, 0}));
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f) << "the drag maps over the bar, not the row";
    frame(ScriptedInput{}.touchUp(2, barCentre + Vec2{100, 0}));

    // Keys and pad: right and left step a tenth of the range; up and down move the selection on.
    struct Case {
        int move;
        bool kept;
        float expected;
    };
    // Moves are 0 right, 1 up, 2 left, 3 down. The rows run in order from the 0.75 the drag left:
    // right gives 0.85, left returns to 0.75, and up and down change nothing.
    const Case cases[] = {{0, true, 0.85f}, {2, true, 0.75f}, {1, false, 0.75f}, {3, false, 0.75f}};
    for (const Case& c : cases) {
        // step() returns whether the slider used the move; false leaves it to the selection.
        EXPECT_EQ(slider.step(c.move), c.kept) << c.move;
        EXPECT_NEAR(slider.value(), c.expected, 1e-4f) << c.move;
    }
    slider.direction = SliderDirection::BottomToTop;
    EXPECT_FALSE(slider.step(0)) << "a standing slider leaves right and left to the selection";
    // With the direction turned, up is the move along the axis and adds the same tenth: 0.75
    // becomes 0.85.
    EXPECT_TRUE(slider.step(1));
    EXPECT_NEAR(slider.value(), 0.85f, 1e-4f);
}

TEST_F(WidgetTest, AScrollBarMovesItsContent) {
    Object& viewport = box("viewport", {0.5f, 0.5f}, {0, 0}, {400, 300});
    Object& content = box("content", {0.5f, 1.0f}, {0, 0}, {400, 900}, &viewport);
    // With pivot and anchor both at the top, a position of 0 lines up the top edges, and a
    // positive y scrolls the content up.
    content.getComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    Object& bar = box("bar", {0.5f, 0.5f}, {250, 0}, {20, 300});
    Scrollbar& scroll = bar.addComponent<Scrollbar>();
    scroll.content = Ref<RectTransform>(content.getComponent<RectTransform>());
    scroll.viewport = Ref<RectTransform>(viewport.getComponent<RectTransform>());
    frame();
    EXPECT_FLOAT_EQ(content.getComponent<RectTransform>()->anchoredPosition.y, 0.0f) << "value 1 shows the top";
    scroll.setValue(scroll.value() - 0.25f);
    frame();
    // The content is 900 high in a viewport of 300, so 600 is hidden; going from 1 to 0.75 moves
    // it by a quarter of that, 150.
    EXPECT_FLOAT_EQ(content.getComponent<RectTransform>()->anchoredPosition.y, 150.0f);
    scroll.setValue(-4.0f);
    EXPECT_EQ(scroll.value(), 0.0f);
}

TEST_F(WidgetTest, ALayoutGroupPlacesItsChildrenInARow) {
    Object& slot = box("slot", {0.5f, 0.5f}, {0, 0}, {1000, 200});
    LayoutGroup& group = slot.addComponent<LayoutGroup>();
    group.spacing = 50.0f;
    // The position, like the odd anchors and offset of "b", is there to be overridden: the group
    // alone decides where its children go.
    Object& a = box("a", {0, 0}, {999, 999}, {200, 100}, &slot);
    Object& hidden = box("hidden", {0, 0}, {0, 0}, {200, 100}, &slot);
    // An inactive child takes neither width nor spacing. If it did, the row would be 800 wide and
    // start at 100.
    hidden.setActive(false);
    Object& b = box("b", {1, 1}, {-999, 0}, {300, 100}, &slot);
    ui->layoutNow();
    // 200 + 50 + 300 = 550 wide, centred in 1000: from 225 to 775 of the slot.
    Vec2 slotLeft = at(slot) - Vec2{500, 0};
    // The checks compare centres, so half of each width is added: "a" is at 325 and "b" at 625
    // from the slot's left edge.
    EXPECT_NEAR(at(a).x - slotLeft.x, 225.0f + 100.0f, 1e-3f);
    EXPECT_NEAR(at(b).x - slotLeft.x, 225.0f + 250.0f + 150.0f, 1e-3f);
    EXPECT_NEAR(at(a).y, at(slot).y, 1e-3f);
}

TEST_F(WidgetTest, RectanglesFollowAnchorsPivotsAndTheScreenSize) {
    Object& corner = box("corner", {1, 1}, {-100, -50}, {200, 100});
    Object& child = box("child", {0, 0}, {0, 0}, {20, 20}, &corner);
    child.getComponent<RectTransform>()->pivot = {0, 0};
    // Scaling is about the pivot in the middle, so the centre stays put while the 200x100
    // rectangle covers 400x200.
    corner.setLocalScale({2, 2, 1});
    ui->layoutNow();
    EXPECT_EQ(at(corner), Vec2(1820, 1030));
    // The child's bottom-left corner sits at the parent's bottom-left, scaled with the parent.
    auto corners = child.getComponent<RectTransform>()->corners();
    EXPECT_NEAR(corners[3].x, 1820 - 200, 1e-3f);
    // corners() counts y downwards from the top, unlike at(), so it is taken from the screen
    // height. Index 3 is the bottom-left corner and index 1 the top-right.
    EXPECT_NEAR(1080 - corners[3].y, 1030 - 100, 1e-3f);
    EXPECT_NEAR(corners[1].x - corners[3].x, 40.0f, 1e-3f);

    // A 1280x720 window shows the same layout at two thirds; a 2160x1080 one is wider.
    ScriptedInput resize;
    resize.screenSize = Vec2{1280, 720};
    frame(resize);
    // The offset of 100 from the right edge shrinks with the canvas scale, to about 66.7 pixels.
    EXPECT_NEAR(at(corner).x, 1280 - 100 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(canvas->getComponent<Canvas>()->scaleFactor(), 2.0f / 3.0f, 1e-6f);
    resize.screenSize = Vec2{2160, 1080};
    frame(resize);
    EXPECT_NEAR(canvas->getComponent<Canvas>()->size().x, 2160.0f, 1e-3f);
}

// A canvas that fits its reference keeps all of 1920 x 1080 in the window, whatever its shape.
TEST_F(WidgetTest, AFittingCanvasKeepsTheWholeReferenceInEveryWindow) {
    Canvas& c = *canvas->getComponent<Canvas>();
    c.fitReference = true;
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 size;
    };
    // The scale is the smaller of width / 1920 and height / 1080, and the size is the window
    // divided by it. For 1280x400 these are 0.667 and 0.370, so the height decides and 1280 /
    // 0.370 gives 3456 units across.
    const Case cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},             // 16:9 as laid out
        {{2340, 1080}, 1.0f, {2340, 1080}},             // wider: by the height, more units across
        {{1280, 400}, 400.0f / 1080.0f, {3456, 1080}},  // a short strip: by the height
        {{1440, 1080}, 0.75f, {1920, 1440}},            // 4:3: by the width, more units up
        {{720, 1280}, 0.375f, {1920, 1280 / 0.375f}},   // portrait: by the width
    };
    for (const Case& k : cases) {
        ScriptedInput resize;
        resize.screenSize = k.screen;
        // The same canvas goes through all the window shapes; the frame applies the new screen
        // size before the scale is read.
        frame(resize);
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y);
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-5f);
        EXPECT_NEAR(c.size().x, k.size.x, 0.05f);
        EXPECT_NEAR(c.size().y, k.size.y, 0.05f);
        // Holds in every row because the smaller ratio was used: one side equals its reference and
        // the other can only be larger. The margin allows for float rounding.
        EXPECT_GE(c.size().x, 1920.0f - 0.01f);
        EXPECT_GE(c.size().y, 1080.0f - 0.01f);
    }
}

}  // namespace
}  // namespace ui_test
