// Timed sequences and delayed calls: waits in scaled and real time, stopping with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace platform;

namespace {

// Checks coroutine sequences and delayed calls by running an Engine frame by frame and recording
// what the component code did. A component method returning Sequence is handed to startSequence,
// which runs it to its first wait; later frames resume it when that wait is over. The recorded
// times, steps and log lines show when each body ran, and the scheduler's counts show whether
// anything was left behind. Stopping is tested from every side: the object, the component, the
// scene and the sequence itself.
struct Waiter : ComponentOf<Waiter> {
    // Negative means the wait has not ended yet, which the tests rely on to tell a pending wait
    // from a finished one.
    double resumedAtReal = -1.0;
    uint64_t resumedAtFrame = 0;
    Sequence waitScaled(double seconds) {
        co_await waitSeconds(seconds);
        resumedAtReal = time().realTime();
        resumedAtFrame = time().frameCount();
    }
    Sequence waitReal(double seconds) {
        co_await waitRealSeconds(seconds);
        resumedAtReal = time().realTime();
        resumedAtFrame = time().frameCount();
    }
};

// Runs one frame after building the scene, so the clock has already moved when a test begins.
// Times are therefore measured from a start value.
struct Fixture {
    Engine engine;
    Waiter* waiter = nullptr;
    Fixture() {
        engine.replaceSceneNow(1, "Fixture", {[](Scene& s) { s.createObject("w").addComponent<Waiter>(); }});
        waiter = engine.scene().findObjectOfType<Waiter>();
        engine.runFrame();
    }
};

}  // namespace

TEST(Sequences, WaitsEndInTheFirstFrameWhoseClockReachesThem) {
    struct Case {
        float timeScale;
        bool realTime;
        double seconds;
        double expectedRealSeconds;  // after the start frame
    };
    const Case cases[] = {
        {1.0f, false, 0.5, 0.5},     {0.25f, false, 0.5, 2.0},        // scaled time runs at a quarter
        {0.25f, true, 0.5, 0.5},                                      // real time ignores the scale
        {0.000001f, true, 0.1, 0.1}, {1.0f, false, 0.0, 1.0 / 60.0},  // every wait lasts at least to the next frame
    };
    for (const Case& c : cases) {
        Fixture f;
        f.engine.time().setTimeScale(c.timeScale);
        const double startReal = f.engine.time().realTime();
        f.waiter->startSequence(c.realTime ? f.waiter->waitReal(c.seconds) : f.waiter->waitScaled(c.seconds));
        // 200 frames at 1/60 s make about 3.3 s, enough for the longest case: 0.5 scaled seconds
        // at a quarter speed take 0.5 / 0.25 = 2 real seconds.
        f.engine.runFrames(200);
        ASSERT_GE(f.waiter->resumedAtReal, 0.0) << "scale " << c.timeScale;
        // A wait can only end on a frame, so the result may be off by one frame's length; the 1e-6
        // absorbs rounding.
        EXPECT_NEAR(f.waiter->resumedAtReal - startReal, c.expectedRealSeconds, 1.0 / 60.0 + 1e-6)
            << "scale " << c.timeScale << " real " << c.realTime;
    }
}

TEST(Sequences, ScaledWaitNeverEndsWhileFrozen) {
    Fixture f;
    // Nearly frozen rather than zero: 600 frames are 10 real seconds but only 0.00001 scaled ones,
    // far short of the 0.1 waited for.
    f.engine.time().setTimeScale(0.000001f);
    f.waiter->startSequence(f.waiter->waitScaled(0.1));
    f.engine.runFrames(600);
    EXPECT_LT(f.waiter->resumedAtReal, 0.0);
}

TEST(Sequences, RunAtOnceToTheirFirstWaitAndNest) {
    struct Nesting : ComponentOf<Nesting> {
        std::vector<int> steps;
        Sequence inner() {
            steps.push_back(2);
            co_await nextFrame();
            steps.push_back(3);
        }
        // Awaiting inner runs it at once, so 1 and 2 are recorded before any frame. The first
        // frame resumes inner, which records 3 and ends, and outer goes on to 4 within that same
        // frame. The second frame adds 5.
        Sequence outer() {
            steps.push_back(1);
            co_await inner();
            steps.push_back(4);
            co_await nextFrame();
            steps.push_back(5);
        }
    };
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[](Scene& s) { s.createObject("n").addComponent<Nesting>(); }});
    Nesting* n = engine.scene().findObjectOfType<Nesting>();
    n->startSequence(n->outer());
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
    engine.runFrame();
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4}));
    engine.runFrame();
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST(Sequences, StopWithTheirObjectAndWithTheScene) {
    struct Forever : ComponentOf<Forever> {
        int* ticks = nullptr;
        Sequence tick() {
            for (;;) {
                ++*ticks;
                co_await nextFrame();
            }
        }
    };
    int ticks = 0;
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[&](Scene& s) {
                               for (int i = 0; i < 3; ++i) s.createObject("f").addComponent<Forever>().ticks = &ticks;
                           }});
    // Each start ticks once immediately, giving 3, and two frames add 3 each, which makes 9.
    for (Forever* f : engine.scene().findObjectsOfType<Forever>()) f->startSequence(f->tick());
    engine.runFrames(2);
    EXPECT_EQ(ticks, 9);
    engine.scene().destroy(*engine.scene().find("f"));
    engine.runFrame();  // still resumed this frame: removal waits for the frame's end
    EXPECT_EQ(ticks, 12);
    engine.runFrame();
    // Only two of the three are left, so this frame adds 2 to the 12.
    EXPECT_EQ(ticks, 14);
    EXPECT_EQ(engine.scheduler().liveSequences(), 2u);
    engine.replaceSceneNow(1, "Other", {});
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    engine.runFrames(3);
    EXPECT_EQ(ticks, 14);
}

// A sequence started on one component ("a") that runs another's code ("b"), alone or awaited by
// a's own code. The body touches b after every wait, so running on after b is freed would show
// under the address sanitizer; the log shows what ran.
TEST(Sequences, StopWithTheComponentWhoseCodeTheyRun) {
    struct Worker : ComponentOf<Worker> {
        std::vector<std::string>* log = nullptr;
        int steps = 0;
        Sequence work(int count) {
            for (int i = 0; i < count; ++i) {
                ++steps;
                log->push_back("work " + std::to_string(steps));
                co_await nextFrame();
            }
            log->push_back("work done");
        }
    };
    struct Starter : ComponentOf<Starter> {
        std::vector<std::string>* log = nullptr;
        // Awaits another component's code inside its own, so "after" shows whether this outer body
        // went on once the inner one had ended or been stopped.
        Sequence around(Worker* worker) {
            log->push_back("before");
            co_await worker->work(4);
            log->push_back("after");
        }
    };
    enum class Gone { Nothing, WorkerObject, WorkerAlone, StarterObject, Scene };
    struct Case {
        Gone gone;
        bool awaited;  // run inside a sequence of the starter's own code
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all = {"work 1", "work 2", "work 3", "work 4", "work done"};
    // The thing goes after "work 2"; destroyed objects still answer in the frame they go in.
    const Case cases[] = {
        {Gone::Nothing, false, all},
        {Gone::Nothing, true, {"before", "work 1", "work 2", "work 3", "work 4", "work done", "after"}},
        {Gone::WorkerObject, false, {"work 1", "work 2", "work 3"}},
        {Gone::WorkerAlone, false, {"work 1", "work 2", "work 3"}},
        {Gone::StarterObject, false, {"work 1", "work 2", "work 3"}},
        {Gone::Scene, false, {"work 1", "work 2"}},
        // The starter's own code goes on after the awaited body has stopped with its component.
        {Gone::WorkerObject, true, {"before", "work 1", "work 2", "work 3", "after"}},
        {Gone::WorkerAlone, true, {"before", "work 1", "work 2", "work 3", "after"}},
        {Gone::StarterObject, true, {"before", "work 1", "work 2", "work 3"}},
        {Gone::Scene, true, {"before", "work 1", "work 2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Engine engine;
        engine.replaceSceneNow(1, "Fixture", {[&](Scene& s) {
                                   s.createObject("a").addComponent<Starter>().log = &log;
                                   s.createObject("b").addComponent<Worker>().log = &log;
                               }});
        Starter* starter = engine.scene().find("a")->getComponent<Starter>();
        Worker* worker = engine.scene().find("b")->getComponent<Worker>();
        starter->startSequence(c.awaited ? starter->around(worker) : worker->work(4));
        // Starting logged "work 1" and this frame logs "work 2", so whatever is removed next goes
        // while the body is waiting.
        engine.runFrame();
        switch (c.gone) {
            case Gone::Nothing: break;
            case Gone::WorkerObject: engine.scene().destroy(worker->object()); break;
            case Gone::WorkerAlone: engine.scene().destroy(*worker); break;
            case Gone::StarterObject: engine.scene().destroy(starter->object()); break;
            // Replacing the scene takes effect at once, so the log ends at "work 2". The destroy
            // calls leave one more frame, which is why their cases include "work 3".
            case Gone::Scene: engine.replaceSceneNow(1, "Other", {}); break;
        }
        // An undisturbed run needs three more frames to reach "work done", so eight also leave
        // time for anything that wrongly kept running to show up in the log.
        engine.runFrames(8);
        EXPECT_EQ(log, c.expected) << "gone " << int(c.gone) << " awaited " << c.awaited;
        EXPECT_EQ(engine.scheduler().liveSequences(), 0u) << "gone " << int(c.gone) << " awaited " << c.awaited;
    }
}

TEST(Sequences, CanStopThemselvesAndEachOther) {
    struct Self : ComponentOf<Self> {
        int after = 0;
        SequenceId other = 0;
        Sequence stopsItself() {
            co_await nextFrame();
            // The call returns into the very body it stops. That body runs on to its next wait and
            // must not be resumed from there, or after would be counted.
            stopAllSequences();
            co_await nextFrame();
            ++after;
        }
        Sequence waits() {
            co_await waitSeconds(10.0);
            ++after;
        }
    };
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[](Scene& s) { s.createObject("s").addComponent<Self>(); }});
    Self* s = engine.scene().findObjectOfType<Self>();
    s->startSequence(s->waits());
    s->startSequence(s->stopsItself());
    engine.runFrames(5);
    EXPECT_EQ(s->after, 0);
    // Five frames are far too short for the 10 second wait, so after staying 0 proves nothing
    // about waits(). This count is what shows that it was stopped as well.
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST(DelayedCalls, RunByNameAfterScaledSecondsAndDropWithTheirObject) {
    struct Caller : ComponentOf<Caller> {
        std::vector<double> firedAt;
        // Delayed calls arrive here by name; the return value tells whether the name was known.
        bool invokeMethod(std::string_view name) override {
            if (name != "fireshot") return false;
            firedAt.push_back(time().time());
            return true;
        }
    };
    Engine engine;
    engine.replaceSceneNow(1, "Fixture", {[](Scene& s) {
                               s.createObject("a").addComponent<Caller>();
                               s.createObject("b").addComponent<Caller>();
                           }});
    Caller* a = engine.scene().find("a")->getComponent<Caller>();
    Caller* b = engine.scene().find("b")->getComponent<Caller>();
    a->invokeLater("fireshot", 0.5f);
    // Placed after the 0.5 s call but due before it: firing goes by due time, so firedAt begins
    // with 0.25.
    a->invokeLater("fireshot", 0.25f);
    b->invokeLater("fireshot", 0.5f);
    EXPECT_TRUE(a->isInvoking("fireshot"));
    engine.scene().destroy(b->object());
    engine.runFrames(60);
    ASSERT_EQ(a->firedAt.size(), 2u);
    // The calls were placed before any frame had run, with the clock still at its start, so the
    // recorded time can be compared directly with the delay.
    EXPECT_NEAR(a->firedAt[0], 0.25, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(a->firedAt[1], 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(a->isInvoking("fireshot"));
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);

    a->invokeLater("fireshot", 0.1f);
    a->cancelInvoke("fireshot");
    // 30 frames are about 0.5 s, well past the 0.1 s delay, so a call that survived cancelling
    // would have made a third entry.
    engine.runFrames(30);
    EXPECT_EQ(a->firedAt.size(), 2u);
}
