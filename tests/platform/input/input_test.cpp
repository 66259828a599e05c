// Touches, keys, the mouse, gamepads and the input map, driven by scripted frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_binding.h"
#include "platform/input/input_module.h"
#include "platform/input/input_settings.h"
#include "platform/settings/settings.h"
#include "tests/support/input_schema.h"

using namespace platform;

namespace {

using inputtest::fixtureBindings;
using inputtest::inputSchema;

// Holds one engine per test: gtest builds a new fixture object for each test, so no touches, keys
// or pads leak from one to the next. A test calls start() once, before its first frame(), and
// reads the module's state after each frame.
class InputTest : public ::testing::Test {
protected:
    // The log switch is a free function and not part of the engine, so TearDown has to turn it
    // back on for the tests that run later in the same process.
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override { setLogToStderr(true); }

    // Installs the input module into the fixture's engine and then puts an empty scene in slot 0
    // so that frames can run. With no argument the options carry a null settings pointer; tests
    // that rely on named buttons from bindings pass their own Settings.
    InputModule& start(Settings* settings = nullptr) {
        InputOptions options;
        options.settings = settings;
        InputModule& input = installInput(engine, options);
        engine.replaceSceneNow(0, "Empty", {});
        return input;
    }
    // Injects first and runs the frame second, because the frame consumes what was injected before
    // it. The default argument is an empty script, which stands for a frame in which nothing new
    // happens: held keys stay held and ended touches drop out.
    void frame(InputModule& input, const ScriptedInput& next = {}) {
        input.inject(next);
        engine.runFrame();
    }

    Engine engine{EngineOptions{}};
};

// The device's own number, 42, never shows: the touch is reported with finger number 0, the lowest
// free one. Each step is one frame, and the steps build on each other.
TEST_F(InputTest, TouchPhasesFollowAScriptedGesture) {
    InputModule& input = start();
    struct Step {
        ScriptedInput input;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<Step> steps;
    steps.push_back({ScriptedInput{}.touchDown(42, {1500, 500}), TouchPhase::Began, {1500, 500}});
    // Two moves inside one frame collapse into a single Moved touch at the last position, so the
    // point (1550, 520) is never seen by a reader.
    steps.push_back({ScriptedInput{}.touchMove(42, {1550, 520}).touchMove(42, {1600, 540}), TouchPhase::Moved, {1600, 540}});
    steps.push_back({ScriptedInput{}, TouchPhase::Stationary, {1600, 540}});
    // The finger lifts somewhere other than where it last was; the Ended touch must carry the
    // lifting point and not the older one.
    steps.push_back({ScriptedInput{}.touchUp(42, {1700, 560}), TouchPhase::Ended, {1700, 560}});
    for (size_t i = 0; i < steps.size(); ++i) {
        frame(input, steps[i].input);
        // An ASSERT and not an EXPECT, since the lines below read touch(0) and that needs a touch
        // to exist.
        ASSERT_EQ(input.touchCount(), 1) << "frame " << i;
        EXPECT_EQ(input.touch(0).phase, steps[i].phase) << "frame " << i;
        EXPECT_EQ(input.touch(0).position, steps[i].position) << "frame " << i;
        EXPECT_EQ(input.touch(0).fingerId, 0);
    }
    // Still the Ended frame: the delta is measured from the previous frame's position, (1700, 560)
    // minus (1600, 540), which gives (100, 20).
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(100, 20));
    // An ended touch is reported for exactly one frame, so an empty frame after it clears the
    // list.
    frame(input);
    EXPECT_EQ(input.touchCount(), 0);

    // A tap inside one frame still shows its beginning before its end; a cancel ends it too.
    frame(input, ScriptedInput{}.touchDown(5, {10, 10}).touchUp(5, {12, 10}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // Nothing is injected here: the end held back from the previous frame comes out now, with the
    // position of the lift, (12, 10).
    frame(input);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, Vec2(12, 10));
    frame(input, ScriptedInput{}.touchDown(6, {10, 10}));
    frame(input, ScriptedInput{}.touchCancel(6));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Cancelled);
}

TEST_F(InputTest, TwoTouchesKeepTheOrderTheyBeganIn) {
    InputModule& input = start();
    // The device numbers run against the order of arrival, 900 before 3, so sorting by device
    // number would fail this test.
    frame(input, ScriptedInput{}.touchDown(900, {100, 100}));
    frame(input, ScriptedInput{}.touchDown(3, {1800, 200}));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    // The first lifts; a new finger takes the freed number but still comes after the second.
    frame(input, ScriptedInput{}.touchUp(900, {100, 100}));
    // The lift of 900 took up the frame before, so number 0 is free again by now. The list becomes
    // device 3 with finger number 1, then device 77 with finger number 0: the index in the list
    // and the finger number are separate things.
    frame(input, ScriptedInput{}.touchDown(77, {500, 500}));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).position, Vec2(1800, 200));
    EXPECT_EQ(input.touch(1).fingerId, 0);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, TheMouseActsAsOneTouch) {
    InputModule& input = start();
    // Moving without a button marks the mouse as present but makes no touch.
    frame(input, ScriptedInput{}.mouseMove({300, 300}));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.mousePresent());
    frame(input, ScriptedInput{}.mouseDown(MouseButton::Left, {300, 300}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.touch(0).fromMouse);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // One press shows in both views at once, as a touch that began and as a mouse button that went
    // down.
    EXPECT_TRUE(input.getMouseButtonDown(0));
    frame(input, ScriptedInput{}.mouseMove({400, 350}));
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, Vec2(400, 350));
    EXPECT_TRUE(input.getMouseButton(0));
    // The down edge lasts for the frame of the press only, while getMouseButton stays true for as
    // long as the button is held.
    EXPECT_FALSE(input.getMouseButtonDown(0));
    frame(input, ScriptedInput{}.mouseUp(MouseButton::Left, {410, 350}));
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    // By this frame the left button's ended touch has dropped out too, so a count of 0 shows that
    // the right button added nothing.
    frame(input, ScriptedInput{}.mouseDown(MouseButton::Right, {410, 350}));
    EXPECT_EQ(input.touchCount(), 0) << "only the first button is a touch";
}

TEST_F(InputTest, KeysGoDownAreHeldAndGoUp) {
    InputModule& input = start();
    frame(input, ScriptedInput{}.keyDown("space"));
    EXPECT_TRUE(input.getKeyDown("space"));
    EXPECT_TRUE(input.getKey("space"));
    // An empty frame tells the edge from the state: the key is still held, but it no longer counts
    // as having just gone down.
    frame(input);
    EXPECT_FALSE(input.getKeyDown("space"));
    EXPECT_TRUE(input.getKey("space"));
    // One frame can carry a release and several presses of different keys, and each is reported on
    // its own.
    frame(input, ScriptedInput{}.keyUp("space").keyDown("minus").keyDown("1"));
    EXPECT_FALSE(input.getKey("space"));
    EXPECT_TRUE(input.getKeyUp("space"));
    EXPECT_TRUE(input.getKeyDown("minus"));
    EXPECT_TRUE(input.getKeyDown("1"));
    // A name that matches no key reads as not pressed; it is not an error.
    EXPECT_FALSE(input.getKey("no such key"));
}

TEST_F(InputTest, NamedButtonsAndAxesFollowTheDefaultBindings) {
    // The bindings used below come from the schema's defaults, as no file is loaded into these
    // settings.
    Settings settings(inputSchema());
    InputModule& input = start(&settings);
    frame(input, ScriptedInput{}.keyDown("return"));
    EXPECT_TRUE(input.getButtonDown("AP1"));
    EXPECT_TRUE(input.getButton("AP1"));
    frame(input);
    EXPECT_FALSE(input.getButtonDown("AP1"));
    EXPECT_TRUE(input.getButton("AP1"));
    // Releasing one key and pressing another in the same frame gives the up edge of AP1 together
    // with the new axis value.
    frame(input, ScriptedInput{}.keyUp("return").keyDown("left"));
    EXPECT_TRUE(input.getButtonUp("AP1"));
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.0f);
    // An axis name answers the button queries as well: a key that drives the axis counts as a
    // press of that name.
    EXPECT_TRUE(input.getButtonDown("Horizontal"));

    // A pad: sticks read up as positive, inside the dead zone as 0; a full trigger reads 1.
    frame(input, ScriptedInput{}
                     .keyUp("left")
                     .padAdded(7)
                     .padAxis(7, PadAxis::LeftY, -1.0f)
                     .padAxis(7, PadAxis::RightTrigger, 1.0f)
                     .padAxis(7, PadAxis::LeftX, 0.1f));
    // The stick was injected as -1 on LeftY and reads +1 here, so the sign is turned on the way
    // in. Two names read the same stick.
    EXPECT_FLOAT_EQ(input.getAxis("LASVP1"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    // Compared exactly: a trigger pulled all the way must give 1 itself, not a value just under it
    // after any rescaling.
    EXPECT_EQ(input.getAxis("RT"), 1.0f);
    // Exactly 0 for two reasons together: 0.1 lies inside the dead zone, and the left key that
    // held the axis at -1 was released in the same frame.
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    frame(input, ScriptedInput{}.padAxis(7, PadAxis::RightTrigger, 0.6f).padButton(7, PadButton::B, true));
    // For a trigger at 0.6 only the range is pinned, above 0 and below 1, which leaves the exact
    // response curve open to change.
    float partial = input.getAxis("RT");
    EXPECT_GT(partial, 0.0f);
    EXPECT_LT(partial, 1.0f);
    // One pad button may drive several names; B presses both BP1 and Cancel.
    EXPECT_TRUE(input.getButtonDown("BP1"));
    EXPECT_TRUE(input.getButtonDown("Cancel"));
    // Pulled out while held: its buttons go up and its axes fall back.
    frame(input, ScriptedInput{}.padRemoved(7));
    // Removing the pad must produce a real up edge, or code waiting for the release of BP1 would
    // go on treating it as held.
    EXPECT_TRUE(input.getButtonUp("BP1"));
    EXPECT_EQ(input.getAxis("RT"), 0.0f);
    EXPECT_EQ(input.padCount(), 0);

    // Injected named input, for this frame only.
    frame(input, ScriptedInput{}.button("Submit").axis("RASVP1", -0.5f));
    EXPECT_TRUE(input.getButtonDown("Submit"));
    EXPECT_FLOAT_EQ(input.getAxis("RASVP1"), -0.5f);
    // Named input has no device that holds it, so a frame without it acts as the release: the
    // button gives its up edge and the axis returns to 0.
    frame(input);
    EXPECT_TRUE(input.getButtonUp("Submit"));
    EXPECT_EQ(input.getAxis("RASVP1"), 0.0f);
}

// Adds a settings file on disk to the input fixture, for tests that load bindings from it.
class BindingFileTest : public InputTest {
protected:
    // Each call writes to the same path and replaces the earlier text, so only one file exists at
    // a time. The process number in the name keeps test processes running side by side apart. The
    // stream is a temporary, so it is flushed and closed before the path is returned and the file
    // can be read at once.
    std::string write(const std::string& text) {
        path = (std::filesystem::temp_directory_path() / ("ostrel-bindings-" + std::to_string(::getpid()) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override {
        std::filesystem::remove(path);
        // Overriding TearDown replaces the base version, so it is called by hand; without this the
        // log would stay off for later tests.
        InputTest::TearDown();
    }
    std::string path;
};

TEST_F(BindingFileTest, BindingsComeFromTheSettingsFile) {
    Settings settings(inputSchema());
    // loadFile hands back an error or nothing, so a false result means success and the message is
    // read only on failure.
    auto error = settings.loadFile(write(R"({"input": {"bindings": {"AP1": ["key:q", "pad:x"], "Dash": ["key:e"]}}})"));
    ASSERT_FALSE(error) << *error;
    InputModule& input = start(&settings);
    frame(input, ScriptedInput{}.keyDown("return").keyDown("q").keyDown("e"));
    EXPECT_TRUE(input.getButtonDown("AP1"));
    EXPECT_TRUE(input.getButtonDown("Dash"));
    EXPECT_TRUE(input.hasInput("BP1")) << "names the file leaves out keep their defaults";
    // Only q is let go and return stays held. AP1 reading false therefore shows that the file's
    // list replaced the default one and was not added to it.
    frame(input, ScriptedInput{}.keyUp("q"));
    EXPECT_FALSE(input.getButton("AP1")) << "return is no longer bound to AP1";
}

// Each case must fail as a whole, with a message that helps to find the mistake: it names the
// file, the binding's name and the text that was not understood.
TEST_F(BindingFileTest, ABindingNamingAnUnknownKeyIsASettingsError) {
    struct Case {
        const char* binding;
        const char* expected;
    };
    const Case cases[] = {
        {"key:spacebar", "expected a key name"},
        {"pad:z", "expected a gamepad control"},
        {"mouse:fourth", "expected a mouse button"},
        {"joystick:a", "expected a binding"},
        {"space", "expected a binding"},
    };
    for (const Case& c : cases) {
        // New settings for each case, so that a value left by an earlier case cannot hide a
        // failure.
        Settings settings(inputSchema());
        // The bad entry is placed after a good one. For the first case the list is ["pad:a",
        // "key:spacebar"], so a loader that applied entries as it read them would leave pad:a
        // behind and fail the last check below.
        std::string file = write(std::string(R"({"input": {"bindings": {"AP1": ["pad:a", ")") + c.binding + "\"]}}}");
        auto error = settings.loadFile(file);
        ASSERT_TRUE(error) << c.binding;
        EXPECT_NE(error->find(file), std::string::npos) << *error;
        EXPECT_NE(error->find("AP1"), std::string::npos) << *error;
        EXPECT_NE(error->find(std::string("expected ")), std::string::npos) << *error;
        EXPECT_NE(error->find(c.binding), std::string::npos) << *error;
        EXPECT_EQ(settings.getStringList(kBindingsSection, "AP1"), fixtureBindings().at("AP1")) << "nothing applied";
    }
    Engine other{EngineOptions{}};
    Settings defaults(inputSchema());
    InputOptions withDefaults;
    withDefaults.settings = &defaults;
    // This module is built directly on a second engine, without installInput and without running a
    // frame: changing bindings in code needs neither.
    InputModule input(other, withDefaults);
    // As with loadFile, a true result is an error, so this expects the call to be refused.
    EXPECT_TRUE(input.setBindings("AP1", {"key:nope"}));
    EXPECT_EQ(input.bindings("AP1")->size(), fixtureBindings().at("AP1").size()) << "old bindings kept";
}

}  // namespace

namespace {

// Runs one script live and feeds the record of each live frame to a second engine, then compares
// what both modules report. Any input that affects the game but is left out of the record would
// make the two drift apart here.
TEST(RecordedInput, ReplayingTheRecordGivesTheSameFrames) {
    setLogToStderr(false);
    Engine live{EngineOptions{}}, replay{EngineOptions{}};
    Settings settings(inputSchema());
    InputOptions options;
    options.settings = &settings;
    InputModule& first = installInput(live, options);
    // Both modules read the same settings, so a difference between them can come only from the
    // recorded input and not from the bindings.
    InputModule& second = installInput(replay, options);
    live.replaceSceneNow(0, "Empty", {});
    replay.replaceSceneNow(0, "Empty", {});
    std::vector<ScriptedInput> script;
    script.push_back(ScriptedInput{}.touchDown(9, {1500, 500}).keyDown("left ctrl").padAdded(3));
    script.push_back(ScriptedInput{}.touchMove(9, {1700, 520}).padAxis(3, PadAxis::RightTrigger, 1.0f).button("Submit"));
    // A finger ends in the same frame as the mouse begins, so the record has to carry two touches
    // in different phases and in the same order.
    script.push_back(ScriptedInput{}.touchUp(9, {1800, 530}).mouseDown(MouseButton::Left, {10, 10}));
    // An empty frame closes the script, which checks that releases and dropped touches are
    // replayed as well: Submit goes up and the ended finger is gone.
    script.push_back(ScriptedInput{});
    for (const ScriptedInput& frame : script) {
        first.inject(frame);
        live.runFrame();
        // The live frame must have run before this line, because recordedFrame() gives the input
        // of the frame just finished.
        second.inject(first.recordedFrame());
        replay.runFrame();
        ASSERT_EQ(first.touchCount(), second.touchCount());
        for (int i = 0; i < first.touchCount(); ++i) {
            EXPECT_EQ(first.touch(i).phase, second.touch(i).phase);
            EXPECT_EQ(first.touch(i).position, second.touch(i).position);
        }
        for (const char* name : {"Ctrl", "RT", "Submit", "AP1"}) {
            EXPECT_EQ(first.getButtonDown(name), second.getButtonDown(name)) << name;
            EXPECT_EQ(first.getAxis(name), second.getAxis(name)) << name;
        }
    }
    setLogToStderr(true);
}

}  // namespace

TEST_F(InputTest, TouchesAreCappedAndFingerIdsStayTheLowestFree) {
    InputModule& input = start();
    // A storm of fingers in one frame: the first kMaxTouches are held, the rest ignored.
    ScriptedInput storm;
    // The x position encodes the device, so the touch at index i should come from device 1000 + i
    // and stand at x = i.
    for (int64_t device = 0; device < 16000; ++device) storm.touchDown(1000 + device, {float(device % 1000), 10});
    // The moves reach the fingers that began in this very frame: y reads 20 below, not the 10 they
    // went down with.
    for (int64_t device = 0; device < 16000; ++device) storm.touchMove(1000 + device, {float(device % 1000), 20});
    frame(input, storm);
    ASSERT_EQ(input.touchCount(), InputState::kMaxTouches);
    for (int i = 0; i < input.touchCount(); ++i) {
        EXPECT_EQ(input.touch(i).fingerId, i);
        EXPECT_EQ(input.touch(i).position, Vec2(float(i), 20));
    }
    // Two lift; the next two fingers take their numbers, lowest first, and stay last in order.
    frame(input, ScriptedInput{}.touchUp(1000 + 7, {0, 0}).touchUp(1000 + 3, {0, 0}).touchDown(99999, {5, 5}));
    // Device 99999 went down while the two lifting touches still filled their places, so it is
    // ignored, and it does not get a place later either.
    EXPECT_EQ(input.touchCount(), InputState::kMaxTouches) << "ending touches still count in their last frame";
    // Two places are free now for three fingers. Device 5 takes number 3, device 6 takes number 7,
    // and device 7 finds no room, which is why the last touch stands at (2, 2) and not at (3, 3).
    frame(input, ScriptedInput{}.touchDown(5, {1, 1}).touchDown(6, {2, 2}).touchDown(7, {3, 3}));
    ASSERT_EQ(input.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(input.touch(InputState::kMaxTouches - 2).fingerId, 3);
    EXPECT_EQ(input.touch(InputState::kMaxTouches - 1).fingerId, 7);
    EXPECT_EQ(input.touch(InputState::kMaxTouches - 1).position, Vec2(2, 2));
}

TEST_F(InputTest, AxesThatAreNotNumbersRest) {
    InputModule& input = start();
    // Not-a-number values come in by both routes, a pad's raw axis and a named axis, since each
    // has to be checked separately.
    frame(input, ScriptedInput{}.padAdded(1).padAxis(1, PadAxis::LeftX, std::nanf("")).axis("Horizontal", std::nanf("")));
    // The first argument is the pad's index, 0 for the first one connected, and not the device
    // number 1 it was added with.
    EXPECT_EQ(input.padAxis(0, PadAxis::LeftX), 0.0f);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.recordedFrame().axes.at("Horizontal"), 0.0f) << "a recording never holds a NaN axis";
    // Infinity is treated differently from NaN: it has a direction, so it is clamped to the end of
    // the range and does not become 0.
    frame(input, ScriptedInput{}.axis("Horizontal", -std::numeric_limits<float>::infinity()));
    EXPECT_EQ(input.getAxis("Horizontal"), -1.0f);
}

// The steps run in order on one module, and each expectation depends on what the earlier steps
// left held, so moving a row changes the result.
TEST_F(InputTest, TheDeviceLastUsedAndThePressesOfAFrame) {
    InputModule& input = start();
    struct Step {
        const char* what;
        ScriptedInput input;
        InputDevice device;
        bool pressed;
    };
    std::vector<Step> steps;
    // Before any input at all the last device reads as Touch.
    steps.push_back({"nothing yet", ScriptedInput{}, InputDevice::Touch, false});
    steps.push_back({"a key", ScriptedInput{}.keyDown("a"), InputDevice::Keyboard, true});
    // Letting go keeps the device as it was but is not a press.
    steps.push_back({"the key let go", ScriptedInput{}.keyUp("a"), InputDevice::Keyboard, false});
    steps.push_back({"the mouse moved", ScriptedInput{}.mouseMove({10, 10}), InputDevice::Mouse, false});
    // A mouse event that reports the old position is not use of the mouse. It comes after the key
    // in the script and still must not take over from the keyboard.
    steps.push_back({"the mouse where it was", ScriptedInput{}.keyDown("b").mouseMove({10, 10}), InputDevice::Keyboard, true});
    steps.push_back({"a mouse button", ScriptedInput{}.mouseDown(MouseButton::Right, {10, 10}), InputDevice::Mouse, true});
    steps.push_back({"a pad joins", ScriptedInput{}.padAdded(1), InputDevice::Mouse, false});
    // A small push of 0.3 is not yet use of the pad, while 0.9 in the next step is both use and a
    // press, so the limit lies between the two.
    steps.push_back({"a stick nudged", ScriptedInput{}.padAxis(1, PadAxis::LeftX, 0.3f), InputDevice::Mouse, false});
    steps.push_back({"a stick pushed", ScriptedInput{}.padAxis(1, PadAxis::LeftX, 0.9f), InputDevice::Pad, true});
    // The stick is still held at 0.9 here, yet the touch wins: a control that is merely held does
    // not claim the device again.
    steps.push_back({"a touch", ScriptedInput{}.touchDown(3, {50, 50}), InputDevice::Touch, true});
    steps.push_back({"a pad button", ScriptedInput{}.padButton(1, PadButton::A, true), InputDevice::Pad, true});
    for (const Step& step : steps) {
        frame(input, step.input);
        EXPECT_EQ(input.lastDevice(), step.device) << step.what;
        EXPECT_EQ(input.anyPress(), step.pressed) << step.what;
    }
    // The game's own touches (the keys' swipes) change neither.
    input.injectSynthetic(ScriptedInput{}.touchDown(77, {600, 600}).touchUp(77, {700, 600}));
    frame(input);
    EXPECT_EQ(input.lastDevice(), InputDevice::Pad);
    // The pad's A button is still held from the last step, so this also shows that holding is not
    // a new press.
    EXPECT_FALSE(input.anyPress());
}

// The signs are short labels that drop detail: left and right modifiers share one sign, and a
// stick's axis loses both its direction and its leading minus.
TEST(BindingSigns, AreAFewLettersForAKeyCap) {
    const std::pair<const char*, const char*> cases[] = {
        {"key:j", "J"},
        {"key:space", "Space"},
        {"key:left shift", "Shift"},
        {"key:right ctrl", "Ctrl"},
        {"key:return", "Enter"},
        {"key:escape", "Esc"},
        {"key:page up", "PgUp"},
        {"key:f3", "F3"},
        {"mouse:left", "LMB"},
        {"pad:a", "A"},
        {"pad:start", "Start"},
        {"pad:leftshoulder", "LB"},
        {"pad:dpup", "Up"},
        {"pad:righttrigger", "RT"},
        {"-pad:lefty", "L stick"},
    };
    for (const auto& [text, sign] : cases) {
        auto binding = parseBinding(text);
        // Stops at a text that does not parse, because the next line dereferences the result.
        ASSERT_TRUE(binding) << text;
        EXPECT_EQ(bindingSign(*binding), sign) << text;
    }
}
