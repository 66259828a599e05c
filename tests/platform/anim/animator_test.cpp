// The Animator as the game drives it: parameters, transitions, triggers, events, behaviours,
// time modes, speed, the enabled flag, state queries and the pose written to the bones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_module.h"
#include "platform/anim/animator.h"
#include "platform/anim/parameter_slots.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace platform;

namespace {

// The tests tell which clip plays by reading the arm. Idle holds it at 0 degrees about z, Walk at
// 90 and Hit at -90, and the four aiming clips key only its position. The keys of these clips do
// not change over time, so the moment of sampling does not matter. Stage picks the way out of
// Idle: 2 for Melee, 3 for Aiming, 4 for Pointing, while 5 leads to Hit from any state. The order
// of Idle's transitions counts, since the first one whose conditions hold is taken.
const char* kController = R"({
  "name": "test",
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "tracks": {"arm": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 0]]}},
     "events": [{"time": 0.5, "method": "Ping"}]},
    {"name": "Walk", "length": 1, "loop": true,
     "tracks": {"arm": {"rotation": [[0, 0, 0, 90], [1, 0, 0, 90]]}, "leg": {"position": [[0, 0, 1, 0]]}}},
    {"name": "Hit", "length": 0.5,
     "tracks": {"arm": {"rotation": [[0, 0, 0, -90]]}},
     "events": [{"time": 0.25, "method": "Pong"}]},
    {"name": "Grab", "length": 1, "tracks": {"arm": {"rotation": [[0, 90, 0, 0]]}}},
    {"name": "Kill", "length": 1, "tracks": {"arm": {"rotation": [[0, -90, 0, 0]]}}},
    {"name": "Left", "length": 1, "loop": true, "tracks": {"arm": {"position": [[0, -1, 0, 0]]}}},
    {"name": "Right", "length": 1, "loop": true, "tracks": {"arm": {"position": [[0, 1, 0, 0]]}}},
    {"name": "Up", "length": 1, "loop": true, "tracks": {"arm": {"position": [[0, 0, 1, 0]]}}},
    {"name": "Centre", "length": 1, "loop": true, "tracks": {"arm": {"position": [[0, 0, 0, 0]]}}}
  ],
  "parameters": [
    {"name": "Move", "type": "float"},
    {"name": "Stage", "type": "int"},
    {"name": "Armed", "type": "bool"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Aimh", "type": "float"},
    {"name": "Aimv", "type": "float"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "Idle", "behaviours": ["Recorder"], "transitions": [
         {"to": "Walk", "duration": 0.25, "conditions": [["Move", ">", 0.1]]},
         {"to": "Hit", "conditions": [["Jump", "true"]]},
         {"to": "Melee", "conditions": [["Stage", "==", 2]]},
         {"to": "Aiming", "conditions": [["Stage", "==", 3]]},
         {"to": "Pointing", "conditions": [["Stage", "==", 4]]}]},
       {"name": "Walk", "clip": "Walk", "behaviours": ["Recorder"], "transitions": [
         {"to": "Idle", "conditions": [["Move", "<", 0.1]]},
         {"to": "Hit", "conditions": [["Armed", "false"], ["Stage", "!=", 0]]}]},
       {"name": "Hit", "clip": "Hit", "transitions": [{"to": "Idle", "exitTime": 1}]},
       {"name": "Melee.Grab", "clip": "Grab", "transitions": [{"to": "Melee.Kill", "conditions": [["Armed", "true"]]}]},
       {"name": "Melee.Kill", "clip": "Kill", "transitions": [{"to": "Idle", "exitTime": 1, "conditions": [["Stage", "<", 1]]}]},
       {"name": "Aiming", "blend": {"parameters": ["Aimh", "Aimv"], "children": [
         {"clip": "Left", "position": [-1, 0]}, {"clip": "Right", "position": [1, 0]},
         {"clip": "Up", "position": [0, 1]}, {"clip": "Centre", "position": [0, 0]}]}},
       {"name": "Pointing", "blend": {"parameters": ["Aimh", "Aimv"], "mode": "directional", "children": [
         {"clip": "Left", "position": [-1, 0]}, {"clip": "Right", "position": [1, 0]},
         {"clip": "Up", "position": [0, 1]}, {"clip": "Centre", "position": [0, 0]}]}}
     ],
     "anyState": [{"to": "Hit", "conditions": [["Stage", "==", 5]]}]}
  ]
})";

// Kept at file level because the controller names its behaviours as text, so a test has no
// Recorder of its own to ask. SetUp empties it, and tests clear it again between phases to compare
// one phase at a time.
std::vector<std::string> calls;

// Only Idle and Walk list this behaviour in the controller. Hit and the other states leave no
// entries, so an expected list without "enter Hit" does not mean that Hit was not entered.
struct Recorder : StateBehaviour {
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override { calls.push_back("enter " + s.name()); }
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { calls.push_back("update " + s.name()); }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override { calls.push_back("exit " + s.name()); }
};

// Sits on the same object as the Animator and receives the clip events by method name: Idle sends
// Ping at 0.5 s, Hit sends Pong at 0.25 s.
struct EventCounter : ComponentOf<EventCounter> {
    int pings = 0;
    int pongs = 0;
    // The result says whether the name was known here; a name other than the two counted ones
    // changes nothing and gives false.
    bool invokeMethod(std::string_view name) override {
        if (name == "Ping")
            ++pings;
        else if (name == "Pong")
            ++pongs;
        else
            return false;
        return true;
    }
};

// The controller is parsed on the first call and then shared, read-only, by every animator in
// these tests. What an animator changes, such as parameter values, therefore has to live in the
// animator.
std::shared_ptr<const AnimatorController> testController() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        ControllerLoad load = parseAnimatorController(kController, "test.json");
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which this lambda
        // cannot do. After a parse error the controller is returned as it came from the load.
        EXPECT_EQ(load.error, "");
        return load.controller;
    }();
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to start afresh, so it has to work repeatedly on
    // the same engine. The behaviour is registered and the animation installed before the scene is
    // built, because the Animator created there uses a controller that names Recorder.
    void SetUp() override {
        calls.clear();
        setLogToStderr(false);
        registerStateBehaviour<Recorder>("Recorder");
        installAnimation(engine);
        // The children are named after the clips' tracks, which is how the clips find their bones.
        // The arm rests at y = 2, a height no clip gives it, so a test can tell an untouched
        // position from a written one.
        engine.replaceSceneNow(1, "Fixture", {[this](Scene& scene) {
                                   Object& body = scene.createObject("body");
                                   Object& arm = scene.createObject("arm", &body);
                                   scene.createObject("leg", &body);
                                   arm.setLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
                                   animator = Ref<Animator>(body.addComponent<Animator>(testController()));
                                   counter = Ref<EventCounter>(body.addComponent<EventCounter>());
                               }});
    }
    // The log setting belongs to the process and not to the fixture, so it is put back for
    // whatever test runs next.
    void TearDown() override { setLogToStderr(true); }

    Animator& anim() { return *animator; }
    Object& arm() { return *engine.scene().find("arm"); }
    // Asks for the current state only. During a blend that is still the state being left; the one
    // being entered is found through nextStateInfo.
    bool inState(const char* name) { return anim().currentStateInfo(0).isName(name); }
    // In degrees, and meaningful for Idle, Walk and Hit, which turn the arm about z alone.
    float armAngleZ() { return quatToEuler(arm().localRotation()).z; }

    // A frame lasts 1/60 s, which turns the frame counts below into seconds: 15 frames are the
    // 0.25 s blend into Walk, 30 are the length of Hit. Declared before the two Refs, so it is
    // destroyed after them.
    Engine engine{EngineOptions{true, 1.0f / 60.0f, 1}};
    Ref<Animator> animator;
    Ref<EventCounter> counter;
};

}  // namespace

TEST_F(AnimatorTest, NamesHashToStableIdentifiers) {
    // The second text is put together at run time, so the hashes can agree only through the
    // characters and not through a shared address.
    EXPECT_EQ(Animator::stringToHash("Jump"), Animator::stringToHash(std::string("Ju") + "mp"));
    EXPECT_NE(Animator::stringToHash("Jump"), Animator::stringToHash("jump"));
    // Set by hash and read by name: both forms must reach the same parameter.
    anim().setInteger(Animator::stringToHash("Stage"), 4);
    EXPECT_EQ(anim().getInteger("Stage"), 4);
}

TEST_F(AnimatorTest, EachKindOfConditionStartsItsTransition) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Animator&);
        const char* destination;
    };
    const Case cases[] = {
        {"float above", [](Animator& a) { a.setFloat("Move", 0.5f); }, "Walk"},
        {"int equal", [](Animator& a) { a.setInteger("Stage", 2); }, "Melee.Grab"},
        {"trigger", [](Animator& a) { a.setTrigger("Jump"); }, "Hit"},
        {"any state", [](Animator& a) { a.setInteger("Stage", 5); }, "Hit"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row. Otherwise the Stage of 2 from one row, or the state it led
        // to, would carry over into the next.
        SetUp();
        engine.runFrame();
        ASSERT_TRUE(inState("Idle")) << c.what;
        c.set(anim());
        engine.runFrame();
        // Walk has a blend time, so after one frame it is only the next state. The other
        // destinations have none and are current at once. Accepting either lets one check serve
        // all rows.
        const bool arrived = inState(c.destination) || anim().nextStateInfo(0).isName(c.destination);
        EXPECT_TRUE(arrived) << c.what;
    }
}

TEST_F(AnimatorTest, BoolAndIntInequalityAndFloatBelow) {
    anim().setFloat("Move", 0.5f);
    // Half a second, twice what the blend needs, so Walk has become the current state.
    engine.runFrames(30);
    ASSERT_TRUE(inState("Walk"));
    // Walk -> Hit needs Armed false and Stage != 0; Walk -> Idle needs Move below 0.1.
    anim().setInteger("Stage", 1);
    // Stage != 0 now holds but Armed false does not. A transition needs all its conditions, so
    // Walk stays.
    anim().setBool("Armed", true);
    engine.runFrame();
    EXPECT_TRUE(inState("Walk"));
    anim().setBool("Armed", false);
    engine.runFrame();
    EXPECT_TRUE(inState("Hit"));
    // Clears the way for the later step from Walk to Idle, which Walk -> Hit could otherwise
    // replace. Move is still 0.5, so Idle starts towards Walk again soon after Hit ends. Hit takes
    // about 30 of the 40 frames and the rest are fewer than the 15 of the blend, so Idle is still
    // current at the check.
    anim().setInteger("Stage", 0);
    engine.runFrames(40);
    ASSERT_TRUE(inState("Idle"));
    anim().setFloat("Move", 0.5f);
    engine.runFrames(30);
    anim().setFloat("Move", 0.0f);
    engine.runFrame();
    EXPECT_TRUE(inState("Idle"));
}

TEST_F(AnimatorTest, ExitTimeEndsAOneShotState) {
    engine.runFrame();
    anim().setTrigger("Jump");
    engine.runFrame();
    ASSERT_TRUE(inState("Hit"));
    // The clip Hit gives no "loop", and the state reports the clip's setting.
    EXPECT_FALSE(anim().currentStateInfo(0).loop);
    engine.runFrames(28);  // 0.48 s into a 0.5 s clip
    EXPECT_TRUE(inState("Hit"));
    // Exit time counts in clip lengths, so 1 means the end of the clip. These frames carry the
    // state to at least 31/60 = 0.517 s, past the 0.5 s of Hit.
    engine.runFrames(3);
    EXPECT_TRUE(inState("Idle"));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilUsedAndIsUsedOnce) {
    anim().setFloat("Move", 0.5f);
    anim().setTrigger("Jump");  // Idle -> Walk is listed first and wins
    engine.runFrames(30);
    ASSERT_TRUE(inState("Walk"));
    // Move has to drop for two reasons: it starts Walk -> Idle, and it keeps Idle -> Walk from
    // winning over the trigger once more.
    anim().setFloat("Move", 0.0f);
    engine.runFrame();  // back in Idle, where the waiting trigger is used
    engine.runFrame();
    EXPECT_TRUE(inState("Hit"));
    engine.runFrames(40);
    EXPECT_TRUE(inState("Idle"));
    // With Move at 0, a trigger that was still set would send Idle to Hit within these frames.
    engine.runFrames(10);
    EXPECT_TRUE(inState("Idle")) << "the trigger was used up";
    anim().setTrigger("Jump");
    // No frame runs between set and reset, so the transition never gets to see the trigger.
    anim().resetTrigger("Jump");
    engine.runFrames(2);
    EXPECT_TRUE(inState("Idle"));
}

TEST_F(AnimatorTest, AnEventFiresOncePerPass) {
    // The event stands at 0.5 s, so it is passed at 0.5, 1.5 and 2.5 s. The count ends near a loop
    // boundary, half a second away from the next event, where rounding of the frame times cannot
    // change it.
    engine.runFrames(180);  // three passes of the one-second idle loop
    EXPECT_EQ(counter->pings, 3);
    anim().setTrigger("Jump");
    // Long enough for all of Hit and then about half a second of Idle, so a second Pong would
    // show.
    engine.runFrames(60);
    EXPECT_EQ(counter->pongs, 1) << "a clip that does not loop fires once";
}

TEST_F(AnimatorTest, BehavioursFollowTheDocumentedOrderAcrossTransitions) {
    engine.runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle", "update Idle"}));
    calls.clear();
    anim().setFloat("Move", 0.5f);
    engine.runFrame();
    // The new state is entered before either state updates, and the one being left updates first.
    // There is no exit yet, because Idle goes on playing until the blend ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Walk", "update Idle", "update Walk"}));
    EXPECT_TRUE(anim().isInTransition(0));
    calls.clear();
    engine.runFrames(15);  // 0.25 s of blending
    // Guards the look at the last two entries below; on an empty list back() and size() - 2 would
    // be out of range.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "exit Idle");
    EXPECT_EQ(calls[calls.size() - 2], "update Walk");
    EXPECT_FALSE(anim().isInTransition(0));
    calls.clear();
    anim().setFloat("Move", 0.0f);  // a transition without blending
    engine.runFrame();
    // Without a blend the whole handover fits in one frame. Walk still gets a last update, after
    // Idle's enter and before its own exit.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle", "update Walk", "update Idle", "exit Walk"}));
}

TEST_F(AnimatorTest, AnAnyStateTransitionInterruptsABlend) {
    anim().setFloat("Move", 0.5f);
    engine.runFrames(2);
    ASSERT_TRUE(anim().isInTransition(0));
    calls.clear();
    anim().setInteger("Stage", 5);  // a one-frame hit while Idle still blends into Walk
    engine.runFrame();
    anim().setInteger("Stage", 0);
    // The unfinished blend is closed first, so Idle exits without another update. Walk then counts
    // as the state being left and gets its last update and exit.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Idle", "update Walk", "exit Walk"}));
    EXPECT_TRUE(inState("Hit"));
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayThroughAFrozenWorld) {
    Ref<Animator> frozen;
    // The new scene replaces the fixture's, so animator is pointed at the unscaled one. From here
    // on anim() and inState() speak of that one, and the scaled one is reached through frozen.
    engine.replaceSceneNow(2, "Two", {[&](Scene& scene) {
                               Object& a = scene.createObject("unscaled");
                               scene.createObject("arm", &a);
                               animator = Ref<Animator>(a.addComponent<Animator>(testController()));
                               animator->setUpdateMode(AnimatorUpdateMode::Unscaled);
                               Object& b = scene.createObject("scaled");
                               scene.createObject("arm", &b);
                               frozen = Ref<Animator>(b.addComponent<Animator>(testController()));
                           }});
    engine.time().setTimeScale(0.000001f);
    anim().setTrigger("Jump");
    frozen->setTrigger("Jump");
    // Taking a trigger needs frames but no state time, so both animators get into Hit even though
    // the scaled one hardly moves.
    engine.runFrames(2);
    ASSERT_TRUE(inState("Hit"));
    ASSERT_TRUE(frozen->currentStateInfo(0).isName("Hit"));
    // 40 frames are 0.67 s of unscaled time, more than Hit's 0.5 s. In scaled time they are less
    // than a millionth of a second, which leaves normalizedTime far below the limit of 0.001.
    engine.runFrames(40);
    EXPECT_TRUE(inState("Idle"));
    EXPECT_TRUE(frozen->currentStateInfo(0).isName("Hit"));
    EXPECT_LT(frozen->currentStateInfo(0).normalizedTime, 0.001f);
}

TEST_F(AnimatorTest, PlaybackSpeedScalesStateTime) {
    anim().setSpeed(2.0f);
    engine.runFrame();
    anim().setTrigger("Jump");
    engine.runFrame();
    // At normal speed these frames would give about 0.27 s and leave the animator in Hit, so being
    // in Idle shows that the speed counts. At double speed they give 0.53 s.
    engine.runFrames(16);  // 0.25 s at double speed plays the whole 0.5 s clip
    EXPECT_TRUE(inState("Idle"));
    anim().setSpeed(0.0f);
    const float before = anim().currentStateInfo(0).normalizedTime;
    // At speed 0 the frames still run, but state time must stand still.
    engine.runFrames(10);
    EXPECT_FLOAT_EQ(anim().currentStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorTest, ADisabledAnimatorMovesNoBoneAndCallsNoBehaviour) {
    // Done before the first frame, so not even the default state has been entered and calls can
    // stay empty.
    anim().setEnabled(false);
    // No clip turns the arm to 45 degrees, so a pose written by mistake would show: Idle would
    // give 0 and Walk 90.
    arm().setLocalRotation(eulerToQuat(Vec3(0.0f, 0.0f, 45.0f)));
    anim().setFloat("Move", 0.5f);
    engine.runFrames(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(armAngleZ(), 45.0f, 0.01f);
    // Move was set while the animator was off. The value is kept and starts the walk once the
    // animator runs again.
    anim().setEnabled(true);
    engine.runFrames(30);
    EXPECT_TRUE(inState("Walk"));
    EXPECT_NEAR(armAngleZ(), 90.0f, 0.01f);
}

TEST_F(AnimatorTest, StateNamesAnswerByShortNamePathAndFullPath) {
    anim().setInteger("Stage", 2);
    engine.runFrames(2);
    const AnimatorStateInfo info = anim().currentStateInfo(0);
    EXPECT_TRUE(info.isName("Grab"));
    EXPECT_TRUE(info.isName("Melee.Grab"));
    // The full path is the layer's name, a dot and the state's path. Its hash is the one
    // fullPathHash gives.
    EXPECT_TRUE(info.isName("Base Layer.Melee.Grab"));
    EXPECT_FALSE(info.isName("Melee.Kill"));
    // Melee only groups states. A transition may name it as its goal, and then enters Melee.Grab,
    // but no state answers to it.
    EXPECT_FALSE(info.isName("Melee"));
    EXPECT_FALSE(info.loop);
    EXPECT_EQ(info.fullPathHash(), Animator::stringToHash("Base Layer.Melee.Grab"));
    anim().setBool("Armed", true);
    engine.runFrame();
    EXPECT_TRUE(anim().currentStateInfo(0).isName("Melee.Kill"));
    // Melee.Kill needs both Stage below 1 and the end of its one-second clip. The condition holds
    // at once, so it is the exit time that calls for the 61 frames.
    anim().setInteger("Stage", 0);
    engine.runFrames(61);
    EXPECT_TRUE(inState("Idle"));
    EXPECT_TRUE(anim().currentStateInfo(0).loop);
    EXPECT_FALSE(anim().currentStateInfo(7).isName("Idle")) << "an unknown layer has no state";
}

TEST_F(AnimatorTest, ThePoseBlendsAcrossATransition) {
    engine.runFrame();
    EXPECT_NEAR(armAngleZ(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(arm().localPosition().y, 2.0f) << "bones keep their rest where no clip keys them";
    anim().setFloat("Move", 0.5f);
    engine.runFrame();
    // The blend is about halfway: 7/15 of 90 degrees is 42, or 48 if the starting frame counts as
    // well. The range of 30 to 60 takes either and shuts out both ends.
    engine.runFrames(7);  // 7 of 15 blend frames
    const float mid = armAngleZ();
    EXPECT_GT(mid, 30.0f);
    EXPECT_LT(mid, 60.0f);
    engine.runFrames(10);
    EXPECT_NEAR(armAngleZ(), 90.0f, 0.01f);
    // Only Walk keys the leg, so its full height of 1 is reached when the blend is over.
    EXPECT_FLOAT_EQ(engine.scene().find("leg")->localPosition().y, 1.0f);
}

TEST_F(AnimatorTest, AimingBlendFollowsTwoParameters) {
    anim().setInteger("Stage", 3);
    struct Case {
        float h, v;
        Vec3 expected;
    };
    // Each clip puts the arm where the clip itself stands in the blend, so the arm's position
    // shows the weights directly. The first four rows hit a clip exactly. The last lies halfway
    // between Centre and Right and gives x = 0.5 * 0 + 0.5 * 1 = 0.5.
    const Case cases[] = {
        {1.0f, 0.0f, {1.0f, 0.0f, 0.0f}}, {-1.0f, 0.0f, {-1.0f, 0.0f, 0.0f}}, {0.0f, 1.0f, {0.0f, 1.0f, 0.0f}},
        {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, 0.0f, {0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        anim().setFloat("Aimh", c.h);
        anim().setFloat("Aimv", c.v);
        // The first row needs the frames to get from the start through Idle into Aiming. Aiming
        // has no transition of its own, so later rows stay there and only the parameters change.
        engine.runFrames(2);
        ASSERT_TRUE(inState("Aiming"));
        const Vec3 p = arm().localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.h << "," << c.v;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.h << "," << c.v;
    }
}

TEST_F(AnimatorTest, DirectionalBlendUsesOnlyTheDirection) {
    anim().setInteger("Stage", 4);
    struct Case {
        float h, v;
        Vec3 expected;
    };
    // The weights follow the angle to the nearest clip on each side. For (-2, -2), Left is 45
    // degrees away and Right 135, across a gap of 180. Left gets 135/180 = 0.75 and Right 0.25, so
    // x = -0.75 + 0.25 = -0.5. For (-0.2, 0) the short length mixes in nothing of Centre.
    const Case cases[] = {
        {7.0f, 0.0f, {1.0f, 0.0f, 0.0f}},  // far away: the length does not matter
        {3.0f, 3.0f, {0.5f, 0.5f, 0.0f}},  // halfway between right and up
        {-0.2f, 0.0f, {-1.0f, 0.0f, 0.0f}},
        {-2.0f, -2.0f, {-0.5f, 0.0f, 0.0f}},  // across the empty lower half: left and right by angle
        {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},     // no direction: the clip at the origin
    };
    for (const Case& c : cases) {
        anim().setFloat("Aimh", c.h);
        anim().setFloat("Aimv", c.v);
        engine.runFrames(2);
        ASSERT_TRUE(inState("Pointing"));
        const Vec3 p = arm().localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.h << "," << c.v;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.h << "," << c.v;
    }
}

TEST_F(AnimatorTest, UnknownParametersLogOnceAndChangeNothing) {
    std::vector<std::string> lines;
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    anim().setFloat("NoSuchThing", 1.0f);
    anim().setFloat("NoSuchThing", 2.0f);
    anim().setBool("Move", true);  // wrong kind
    // Taken off before the first ASSERT. The observer holds a reference to lines, and a failed
    // ASSERT leaves the function and destroys that vector.
    setLogObserver({});
    // One line for the two sets of NoSuchThing and one for the wrong kind.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("NoSuchThing"), std::string::npos);
    EXPECT_FLOAT_EQ(anim().getFloat("Move"), 0.0f);
    // Reading an unknown name gives 0, not the value that was offered for it.
    EXPECT_FLOAT_EQ(anim().getFloat("NoSuchThing"), 0.0f);
}

TEST_F(AnimatorTest, NamesSetFromReusedTextReachTheParameterTheTextNamesNow) {
    // The same buffer holds one name, then another of the same length, then a wrong kind's.
    std::string name = "Aimh";
    // A lookup remembered by the address and length of the text alone would send the later names
    // to this parameter. The values 1, 3 and 4 at the end show that each set reached its own.
    anim().setFloat(name, 1.0f);
    name = "Aimv";
    anim().setFloat(name, 2.0f);
    // The same name twice in a row: here a remembered lookup is right, and the new value must
    // still arrive.
    anim().setFloat(name, 3.0f);
    name = "Move";
    anim().setFloat(name, 4.0f);
    name = "Aimh";
    std::vector<std::string> lines;
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    anim().setBool(name, true);  // "Aimh" is a float: told, and nothing changes
    name = "Jump";
    anim().setTrigger(name);
    anim().resetTrigger(name);
    name = "Armd";  // no such parameter
    anim().setBool(name, true);
    setLogObserver({});
    EXPECT_FLOAT_EQ(anim().getFloat("Aimh"), 1.0f);
    EXPECT_FLOAT_EQ(anim().getFloat("Aimv"), 3.0f);
    EXPECT_FLOAT_EQ(anim().getFloat("Move"), 4.0f);
    EXPECT_FALSE(anim().getBool("Jump"));
    EXPECT_FALSE(anim().getBool("Armed"));
    // The trigger calls in between add no line, so the two messages stand in the order of the
    // faulty calls.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Aimh\" is of another kind"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("has no parameter \"Armd\""), std::string::npos) << lines[1];
}

TEST_F(AnimatorTest, TemplateCopiesPlayOnTheirOwnBones) {
    Object* a = nullptr;
    Object* b = nullptr;
    engine.replaceSceneNow(3, "Copies", {[&](Scene& scene) {
                               Object& tmpl = scene.createTemplate("enemy");
                               scene.createObject("arm", &tmpl);
                               tmpl.addComponent<Animator>(testController());
                               a = &scene.instantiate(tmpl);
                               b = &scene.instantiate(tmpl);
                           }});
    // Only one copy gets the parameter. They share the controller, so the other arm staying at 0
    // shows that parameters and bones belong to each copy.
    a->getComponent<Animator>()->setFloat("Move", 0.5f);
    engine.runFrames(30);
    EXPECT_NEAR(quatToEuler(a->find("arm")->localRotation()).z, 90.0f, 0.01f);
    EXPECT_NEAR(quatToEuler(b->find("arm")->localRotation()).z, 0.0f, 0.01f);
    // The fixture's own animator left with its scene, so only the two copies are counted.
    EXPECT_EQ(engine.service<AnimationModule>()->animatorCount(), 2u) << "the template itself never plays";
}

TEST_F(AnimatorTest, ParametersSetByPlaceActAsSetByNameAndLookNamesUpOnce) {
    // A parameter's place in this list is the number passed to set() below, so the order here and
    // the numbers there must change together.
    ParameterSlots<6> slots({{{"Move", ParameterKind::Float},
                              {"Stage", ParameterKind::Int},
                              {"Armed", ParameterKind::Bool},
                              {"Jump", ParameterKind::Trigger},
                              {"Aimv", ParameterKind::Bool},  // a float: told, and never set
                              {"NoneByThisName", ParameterKind::Float}}});
    std::vector<std::string> lines;
    setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    // The second round repeats bind() and every set. It must add no log line, which shows that
    // names already looked up, even those that failed, are not looked up again.
    for (int frame = 0; frame < 2; ++frame) {
        slots.bind(anim());
        slots.set(anim(), 0, 0.05);  // below Idle's walk, so the trigger's transition goes
        slots.set(anim(), 1, 3.9f);  // as setInteger takes it: 3
        slots.set(anim(), 2, 5);     // as setBool takes it: true
        slots.set(anim(), 3, true);
        slots.set(anim(), 4, true);
        slots.set(anim(), 5, 1.0f);
    }
    setLogObserver({});
    EXPECT_EQ(lines.size(), 2u) << "the wrong kind and the unknown name, each told once";
    EXPECT_FLOAT_EQ(anim().getFloat("Move"), 0.05f);
    EXPECT_EQ(anim().getInteger("Stage"), 3);
    EXPECT_TRUE(anim().getBool("Armed"));
    EXPECT_FLOAT_EQ(anim().getFloat("Aimv"), 0.0f);
    // Stage is 3, which would also allow Aiming, but Idle lists the trigger's transition earlier.
    // Move at 0.05 does not exceed 0.1, so Walk does not come before it.
    engine.runFrame();
    EXPECT_TRUE(inState("Hit")) << "the trigger set by place starts its transition";
    // The places stay bound after the frame, so a set works without another bind().
    slots.set(anim(), 2, false);
    EXPECT_FALSE(anim().getBool("Armed"));
}
