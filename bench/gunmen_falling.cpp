// Gunmen shot dead while they walk in, as at the late waves: every third of a second one more
// falls, pushed by a kill shot on his head, so about nine of the dead lie sliding and settling
// at any time until each is removed 3 s after his death. The whole frame but drawing (updates,
// physics, animation), 600 frames once the crowd of the dead has built up. A fixed number of
// frames, so that `valgrind --tool=callgrind` counts compare builds; `awake_bodies` is the mean
// of the bodies Bullet kept awake.
#include <benchmark/benchmark.h>

#include <deque>

#include "enemy/EnemyControls.h"
#include "enemy/EnemyPhysicsScript.h"
#include "match/MasterScript.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/harness.h"
#include "tests/support/gunman_range.h"

using namespace platform;

namespace {

constexpr int kFramesBetweenKills = 20;
constexpr int kFramesWalkingBeforeTheShot = 40;

struct Walker {
    Ref<enemy::EnemyControls> gunman;
    uint64_t shotAt = 0;
};

// What the hitman's killing shot does to a gunman (the shot itself is left out): the ragdoll
// falls, the capsule stops holding it up and the head takes the shot's push.
void shootDead(enemy::EnemyControls& g, float push) {
    g.isdead = true;
    g.object().getComponent<enemy::EnemyPhysicsScript>()->RDKinematic = false;
    g.object().getComponent<Rigidbody>()->setUseGravity(false);
    g.object().getComponent<CapsuleCollider>()->setTrigger(true);
    if (Object* head = g.head.get()) {
        if (auto* body = head->getComponent<Rigidbody>()) {
            const float side = g.object().position().x > 0.0f ? 1.0f : -1.0f;
            body->addImpulse(Vec3(side * push, 0.0f, 0.0f));
        }
    }
}

void BM_GunmenShotWhileWalkingIn(benchmark::State& state) {
    test_support::GunmanRange range({.godMode = true});
    Harness& harness = range.harness;
    harness.find<match::MasterScript>()->WAVE_COUNT = 30;
    PhysicsWorld& physics = *harness.engine().service<PhysicsWorld>();
    std::deque<Walker> walking;
    uint64_t frame = 0;
    int placed = 0;
    auto play = [&] {
        if (frame % kFramesBetweenKills == 0) {
            const float x = placed % 2 == 0 ? 26.0f : -26.0f;
            enemy::EnemyControls& g = range.place(x, [&](enemy::EnemyControls& c) { c.longDistanceFromPlayer = true; });
            walking.push_back({Ref<enemy::EnemyControls>(&g), frame + kFramesWalkingBeforeTheShot});
            ++placed;
        }
        while (!walking.empty() && walking.front().shotAt <= frame) {
            // The pushes the shots give, 50 to 350, in turn.
            if (enemy::EnemyControls* g = walking.front().gunman.get()) shootDead(*g, 50.0f + float(placed % 7) * 50.0f);
            walking.pop_front();
        }
        harness.step();
        ++frame;
    };
    while (frame < 300) play();  // the first dead are removed after 3 s: the crowd is full

    double awake = 0.0;
    int frames = 0;
    for (auto _ : state) {
        play();
        awake += physics.awakeBodyCount();
        ++frames;
    }
    state.counters["awake_bodies"] = frames > 0 ? awake / frames : 0.0;
    state.counters["objects"] = double(harness.scene().objectCount());
}
BENCHMARK(BM_GunmenShotWhileWalkingIn)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
