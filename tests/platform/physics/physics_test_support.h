/*
 * Sets up one engine per test, keeps its log lines and records contact callbacks as text. A test
 * fills a scene through build, advances it by frames or by physics steps, then checks object
 * state, the recorded events or the log. Events are kept in the order they arrive, so the last
 * entry is the newest contact change.
 */
#pragma once
// A headless engine with the physics service and helpers to build fixture scenes in code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/physics_layers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

using namespace platform;
// The fixtures stand on the level's own layers.
using namespace match;

// Writes down every contact call-in its object receives.
struct ContactLog : ComponentOf<ContactLog> {
    std::vector<std::string> events;
    // Copies, so a test can still inspect a collision after the step that reported it.
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override { events.push_back("enter:" + other.object().name()); }
    void onTriggerStay(Collider& other) override { events.push_back("stay:" + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit:" + other.object().name()); }
    void onCollisionEnter(const Collision& c) override {
        events.push_back("collide:" + c.object().name());
        collisions.push_back(c);
    }
    // Matches the whole string, kind and name: "enter:Zone" does not count "stay:Zone".
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // At 1/60 second a frame, frames(180) covers three seconds.
    PhysicsTest() : engine(EngineOptions{true, 1.0f / 60.0f, 1}), physics(installPhysics(engine)) {
        setLogToStderr(false);
        setLogObserver([this](std::string_view line) { logLines.emplace_back(line); });
    }
    ~PhysicsTest() override {
        // The observer captures this, and logLines is destroyed before engine, so it must be
        // detached first.
        setLogObserver({});
        setLogToStderr(true);
    }

    void build(const std::function<void(Scene&)>& steps) { engine.replaceSceneNow(1, "Fixture", {steps}); }
    void frames(uint64_t n) { engine.runFrames(n); }
    // Runs frames until this many more physics steps have run.
    void steps(int n) {
        // Counts steps, not frames: a frame that runs no step only prolongs the loop.
        const int target = physics.stepCount() + n;
        while (physics.stepCount() < target) engine.runFrame();
    }
    Scene& scene() { return engine.scene(); }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    static Object& box(Scene& s, const std::string& name, const Vec3& at, const Vec3& size, int layer = 0,
                       Object* parent = nullptr) {
        Object& o = s.createObject(name, parent);
        o.setPosition(at);
        o.setLayer(layer);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    // Centre at -0.5 and height 1 put the top face at y = 0.
    static Object& floor(Scene& s, int layer = 0) { return box(s, "Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), layer); }

    // Declared before physics, which is initialised from it.
    Engine engine;
    PhysicsWorld& physics;
    std::vector<std::string> logLines;
};

}  // namespace physics_test
