// Components that rest out of the late updates: they cost nothing there until woken, and woken
// they are called in their old place in the order, in the same pass when it is still to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace platform;

namespace {

std::vector<std::string> calls;

class Sleeper : public ComponentOf<Sleeper> {
public:
    std::string name;
    bool restNow = false;             // rests at the end of its next late update
    std::vector<Ref<Sleeper>> wakes;  // woken from its next late update
    bool spawn = false;               // adds a sleeper of its own in its next late update

    void onLateUpdate() override {
        calls.push_back(name);
        for (const Ref<Sleeper>& other : wakes) {
            if (Sleeper* s = other.get()) scene().wakeLateUpdate(*s);
        }
        wakes.clear();
        if (spawn) {
            spawn = false;
            scene().createObject("spawned").addComponent<Sleeper>().name = "spawned";
        }
        if (restNow) {
            restNow = false;
            scene().restLateUpdate(*this);
        }
    }
};

struct Row {
    Engine engine;
    std::vector<Sleeper*> s;
    Row() {
        engine.replaceSceneNow(1, "Sleepers", {[this](Scene& scene) {
                                   for (const char* name : {"a", "b", "c", "d"}) {
                                       Sleeper& sleeper = scene.createObject(name).addComponent<Sleeper>();
                                       sleeper.name = name;
                                       s.push_back(&sleeper);
                                   }
                               }});
        engine.runFrame();  // starts them
        calls.clear();
    }
    std::vector<std::string> frame() {
        calls.clear();
        engine.runFrame();
        return calls;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(RestingLateUpdates, RestingOnesAreLeftOutAndWokenOnesKeepTheirPlace) {
    Row row;
    row.s[1]->restNow = true;
    row.s[2]->restNow = true;
    EXPECT_EQ(row.frame(), (Calls{"a", "b", "c", "d"})) << "resting takes effect after the call";
    EXPECT_EQ(row.frame(), (Calls{"a", "d"}));

    // Woken from a late update before it in the order: called in this very pass, in its place.
    row.s[0]->wakes = {Ref<Sleeper>(row.s[2])};
    EXPECT_EQ(row.frame(), (Calls{"a", "c", "d"}));
    // Woken from one after it: its turn has passed in this pass; the next frame has it in place.
    row.s[3]->wakes = {Ref<Sleeper>(row.s[1])};
    EXPECT_EQ(row.frame(), (Calls{"a", "c", "d"}));
    EXPECT_EQ(row.frame(), (Calls{"a", "b", "c", "d"}));

    // Waking one that is awake, or resting one that rests, changes nothing.
    row.engine.scene().wakeLateUpdate(*row.s[0]);
    row.s[3]->restNow = true;
    row.frame();
    row.engine.scene().restLateUpdate(*row.s[3]);
    EXPECT_EQ(row.frame(), (Calls{"a", "b", "c"}));
}

TEST(RestingLateUpdates, RestingWhileOthersComeAndGoKeepsTheListSound) {
    Row row;
    // One rests in the same pass that adds a component (which waits for the next frame).
    row.s[0]->restNow = true;
    row.s[1]->spawn = true;
    EXPECT_EQ(row.frame(), (Calls{"a", "b", "c", "d"}));
    EXPECT_EQ(row.frame(), (Calls{"b", "c", "d", "spawned"}));

    // Destroying resting and awake ones together leaves the rest called in order.
    row.s[2]->restNow = true;
    row.frame();
    Scene& scene = row.engine.scene();
    scene.destroy(row.s[0]->object());  // resting
    scene.destroy(row.s[2]->object());  // resting
    scene.destroy(row.s[3]->object());  // awake
    row.frame();
    EXPECT_EQ(row.frame(), (Calls{"b", "spawned"}));
}
