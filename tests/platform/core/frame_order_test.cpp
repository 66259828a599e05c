// The frame order every component relies on, checked as one table of calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

using namespace platform;

namespace {

// Runs small engines frame by frame and compares the callbacks they make with exact expected
// lists. Module and component callbacks append a word to one shared list, so the order of its
// entries is the order of the calls, across modules and components alike. The list outlives each
// test, so the tests that read it clear it first, and some clear it again after warm-up frames to
// see one frame alone. The tests of step counts and clocks leave the list alone and read the
// component or the engine's time instead.
std::vector<std::string> calls;

// Marks the engine's own stages so that component calls can be placed between them: physics-step
// falls between input and simulate, late between animate and render.
class LoggingModule : public EngineModule {
public:
    void pollInput() override { calls.push_back("input"); }
    void simulate(float) override { calls.push_back("simulate"); }
    void deliverContacts() override { calls.push_back("contacts"); }
    void animate() override { calls.push_back("animate"); }
    void render() override { calls.push_back("render"); }
};

class Logger : public ComponentOf<Logger> {
public:
    void onCreate() override { calls.push_back("create"); }
    void onStart() override {
        // Logged before the sequence is started, because run() goes as far as its first co_await
        // in this same frame, ahead of the updates.
        calls.push_back("start");
        startSequence(run());
        // A delay of zero still does not mean this frame: the call arrives in frame 2, after the
        // update.
        invokeLater("ping", 0.0f);
    }
    void onPhysicsStep() override { calls.push_back("physics-step"); }
    void onUpdate() override { calls.push_back("update"); }
    void onLateUpdate() override { calls.push_back("late"); }
    void onDestroy() override { calls.push_back("destroy"); }
    // Delayed calls come back by name, so this string must match the one given to invokeLater. The
    // result says whether the name was known.
    bool invokeMethod(std::string_view name) override {
        if (name != "ping") return false;
        calls.push_back("delayed");
        return true;
    }
    Sequence run() {
        calls.push_back("sequence-begins");
        co_await nextFrame();
        calls.push_back("sequence-resumes");
    }
};

}  // namespace

TEST(FrameOrder, CallsFollowTheFixedOrder) {
    calls.clear();
    Engine engine;
    engine.time().setFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    engine.addModule(std::make_unique<LoggingModule>());
    // The builder runs inside this call, which is why "create" stands before the first frame's
    // "input".
    engine.replaceSceneNow(1, "Fixture", {[](Scene& scene) { scene.createObject("logger").addComponent<Logger>(); }});
    engine.runFrame();
    engine.runFrame();
    engine.scene().destroy(*engine.scene().find("logger"));
    engine.runFrame();

    const std::vector<std::string> expected = {
        "create",
        // frame 1: a component's per-step calls begin after its before-first-frame call
        "input",
        "simulate",
        "contacts",
        "start",
        "sequence-begins",
        "update",
        "animate",
        "late",
        "render",
        // frame 2: the sequence and the delayed call resume after the updates, in start order
        "input",
        "physics-step",
        "simulate",
        "contacts",
        "update",
        "sequence-resumes",
        "delayed",
        "animate",
        "late",
        "render",
        // frame 3: destroyed before the frame, so it no longer runs, and is removed at its end
        "input",
        "simulate",
        "contacts",
        "animate",
        "render",
        "destroy",
    };
    // The whole list is compared, so an extra, missing or swapped call fails the test.
    EXPECT_EQ(calls, expected);
}

// A component added in the middle of an update round is created at once but takes no part in the
// rest of that frame, not even its late call.
TEST(FrameOrder, ObjectsCreatedDuringUpdatesStartNextFrame) {
    calls.clear();
    struct Spawner : ComponentOf<Spawner> {
        bool spawned = false;
        void onUpdate() override {
            calls.push_back("spawner-update");
            // Without this flag the second frame would spawn another child, and its "create" would
            // show up in the second list.
            if (!spawned) {
                spawned = true;
                scene().createObject("child").addComponent<Logger>();
            }
        }
    };
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[](Scene& scene) { scene.createObject("spawner").addComponent<Spawner>(); }});
    engine.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner-update", "create"}));
    calls.clear();
    engine.runFrame();
    // The child's start comes before the whole update round, even before the update of the older
    // spawner.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "sequence-begins", "spawner-update", "update", "late"}));
}

TEST(FrameOrder, PhysicsStepsFollowTheScaledClockAndTheStepLength) {
    struct Counter : ComponentOf<Counter> {
        int steps = 0;
        float lastStepTime = 0.0f;
        void onPhysicsStep() override {
            ++steps;
            // During a physics step the clock's delta is the step length, here 0.02, and not the
            // frame's 1/60.
            lastStepTime = time().deltaTime();
        }
    };
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[](Scene& scene) { scene.createObject("c").addComponent<Counter>(); }});
    Counter* counter = engine.scene().findObjectOfType<Counter>();
    engine.time().setFixedDeltaTime(0.02f);
    engine.runFrames(60);  // one second
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 steps. The tolerance of one allows for
    // rounding at the last step.
    EXPECT_NEAR(counter->steps, 50, 1);
    EXPECT_FLOAT_EQ(counter->lastStepTime, 0.02f);

    // A quarter speed with a quarter step keeps the step count per real second.
    counter->steps = 0;
    // One real second is now 0.25 s of scaled time, and 0.25 / 0.005 is again 50 steps.
    engine.time().setTimeScale(0.25f);
    engine.time().setFixedDeltaTime(0.005f);
    engine.runFrames(60);
    EXPECT_NEAR(counter->steps, 50, 1);

    // Frozen: no steps at all.
    counter->steps = 0;
    // The scale is tiny rather than zero: 600 frames are 10 real seconds but only 0.00001 s of
    // scaled time, far short of one 0.02 step.
    engine.time().setTimeScale(0.000001f);
    engine.time().setFixedDeltaTime(0.02f);
    engine.runFrames(600);
    EXPECT_EQ(counter->steps, 0);
}

TEST(FrameOrder, FrameTimeIsCappedAtAThirdOfASecond) {
    EngineOptions options;
    options.fixedFrameTime = 2.0f;
    Engine engine(options);
    engine.runFrame();
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 3.0f);
    // Real time is capped as scaled time is: a stalled frame counts as the longest one.
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.0f / 3.0f);
    // The running clock advances by the capped length too, so a frame of 2 s moves it by only a
    // third of a second.
    EXPECT_FLOAT_EQ(float(engine.time().realTime()), 1.0f / 3.0f);
}

// Too long or infinite times are cut to the cap; NaN and negative ones count as zero, so the
// clocks do not run backwards.
TEST(FrameOrder, NonsensicalFrameTimesBecomeFramesTheClocksCanCount) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float given;
        float counted;
    } cases[] = {
        {1e30f, 1.0f / 3.0f}, {inf, 1.0f / 3.0f}, {std::nanf(""), 0.0f}, {-inf, 0.0f}, {-0.5f, 0.0f}, {0.02f, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A new engine for each case makes the running totals equal to this one frame's time.
        Engine engine(EngineOptions{});
        engine.setNextFrameTime(c.given);
        engine.runFrame();
        EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), c.counted);
        EXPECT_FLOAT_EQ(engine.time().deltaTime(), c.counted);
        EXPECT_FLOAT_EQ(float(engine.time().realTime()), c.counted);
        EXPECT_FLOAT_EQ(float(engine.time().time()), c.counted);
    }
}

TEST(FrameOrder, OnlyOwnFrameCallsAreMadeInCreationOrderAsComponentsComeAndGo) {
    calls.clear();
    struct Updates : ComponentOf<Updates> {
        // The default argument keeps the type constructible without a name, which the frameCalls()
        // checks on temporaries below rely on.
        explicit Updates(std::string n = {}) : name(std::move(n)) {}
        std::string name;
        void onUpdate() override { calls.push_back(name + " update"); }
    };
    struct Quiet : ComponentOf<Quiet> {};
    struct Late : ComponentOf<Late> {
        explicit Late(std::string n = {}) : name(std::move(n)) {}
        std::string name;
        void onPhysicsStep() override { calls.push_back(name + " step"); }
        void onLateUpdate() override { calls.push_back(name + " late"); }
    };
    // frameCalls() gives a set of flags for the per-frame callbacks a type overrides. It answers
    // for a component that belongs to no object, and a type that overrides none gives 0.
    EXPECT_EQ(Quiet().frameCalls(), 0);
    EXPECT_EQ(Updates().frameCalls(), kUpdateCall);
    EXPECT_EQ(Late().frameCalls(), kPhysicsStepCall | kLateUpdateCall);
    EXPECT_EQ(Logger().frameCalls(), kEveryFrameCall);

    Engine engine;
    engine.time().setFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    engine.replaceSceneNow(1, "Fixture", {[](Scene& scene) {
                               Object& o = scene.createObject("o");
                               o.addComponent<Updates>("a");
                               o.addComponent<Quiet>();
                               o.addComponent<Late>("b");
                               o.addComponent<Updates>("c");
                               scene.createObject("d").addComponent<Late>("d");
                               o.addComponent<Updates>("e");
                           }});
    // The first frame is used up by starting the components, after which their physics calls
    // begin. Clearing the list then leaves one complete frame to compare.
    engine.runFrame();
    calls.clear();
    engine.runFrame();
    // Calls are grouped by kind across objects: both steps, then the updates, then both late
    // calls, with b before d although they sit on different objects.
    EXPECT_EQ(calls, (std::vector<std::string>{"b step", "d step", "a update", "c update", "e update", "b late", "d late"}));

    // Gone from the middle of every list at once; the others keep their places, and one made
    // now joins at the end.
    Object& o = *engine.scene().find("o");
    // The update components on this object are a, c and e, so index 1 is c.
    engine.scene().destroy(*o.getComponents<Updates>()[1]);
    engine.scene().destroy(*engine.scene().find("d"));
    engine.scene().destroy(*o.getComponent<Quiet>());
    engine.runFrame();
    o.addComponent<Late>("f");
    // The new component starts in this frame; its physics step shows only from the next one, which
    // is the frame compared.
    engine.runFrame();
    calls.clear();
    engine.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"b step", "f step", "a update", "e update", "b late", "f late"}));
    EXPECT_EQ(o.getComponents<Updates>().size(), 2u);
    EXPECT_EQ(o.getComponent<Quiet>(), nullptr);
}

TEST(FrameOrder, SwitchedOffComponentsStartOnceSwitchedOnWhileOthersComeAndGo) {
    struct Starter : ComponentOf<Starter> {
        std::string name;
        void onStart() override { calls.push_back(name); }
    };
    calls.clear();
    Engine engine;
    Starter* hidden = nullptr;
    Starter* off = nullptr;
    engine.replaceSceneNow(1, "Fixture", {[&](Scene& scene) {
                               Object& panel = scene.createObject("panel");
                               hidden = &scene.createObject("button", &panel).addComponent<Starter>();
                               hidden->name = "hidden";
                               // The button's own component stays enabled; its inactive parent
                               // alone holds back the start. The "off" component below waits for
                               // the other reason, its own switch.
                               panel.setActive(false);
                               off = &scene.createObject("off").addComponent<Starter>();
                               off->name = "off";
                               off->setEnabled(false);
                           }});
    engine.runFrames(3);
    EXPECT_TRUE(calls.empty());

    // One that comes while they wait starts at once; a waiting one gone leaves the rest waiting.
    Starter& late = engine.scene().createObject("late").addComponent<Starter>();
    // Naming it after addComponent is early enough, because onStart waits for the next frame.
    late.name = "late";
    Starter& gone = engine.scene().createObject("gone").addComponent<Starter>();
    gone.name = "gone";
    gone.setEnabled(false);
    engine.runFrame();
    engine.scene().destroy(gone.object());
    Starter& after = engine.scene().createObject("after").addComponent<Starter>();
    after.name = "after";
    engine.runFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "after"}));

    hidden->object().parent()->setActive(true);
    engine.runFrame();
    off->setEnabled(true);
    engine.runFrames(2);
    // The first two names are not repeated, since onStart runs once per component, and "gone" is
    // absent because it was destroyed while still waiting.
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "after", "hidden", "off"}));
}
