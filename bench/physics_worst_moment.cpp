// The physics of the level's worst moment: 61 enemies walking (velocity-driven capsules with
// their animated, kinematic ragdoll bodies), 30 fallen ragdolls of 11 bodies kept tumbling, the
// player with his feet trigger, and 400 ray casts per step. One iteration is one engine frame of
// exactly one physics step. Target: at most 2 ms per physics step on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "match/physics_layers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/humanoid_skeleton.h"

using namespace platform;

namespace {

using namespace match;  // the level's layers

using Skeleton = test_support::HumanoidSkeleton;
constexpr auto makeSkeleton = test_support::makeHumanoidSkeleton;

// Walks toward the middle like an enemy: the velocity is set every physics step, the legs and
// arms swing every frame (so the kinematic parts move every step).
struct Walker : ComponentOf<Walker> {
    Rigidbody* body = nullptr;
    Object* limbs[4] = {};
    float phase = 0.0f;
    float direction = 1.0f;
    void onPhysicsStep() override {
        const Vec3 v = body->velocity();
        body->setVelocity(Vec3(direction * 2.5f, v.y, v.z));
        if (object().position().x * direction > 25.0f) direction = -direction;
    }
    void onUpdate() override {
        phase += time().deltaTime() * 6.0f;
        const float swing = std::sin(phase) * 30.0f;
        limbs[0]->setLocalEulerAngles(Vec3(swing, 0, 0));
        limbs[1]->setLocalEulerAngles(Vec3(-swing, 0, 0));
        limbs[2]->setLocalEulerAngles(Vec3(-swing, 0, 0));
        limbs[3]->setLocalEulerAngles(Vec3(swing, 0, 0));
    }
};

// The game's ray casts of one step: shots, probes and lock-on rays along the level.
struct Gunfire : ComponentOf<Gunfire> {
    PhysicsWorld* physics = nullptr;
    int rays = 400;
    int hits = 0;
    uint32_t seed = 1;
    float next() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    }
    void onPhysicsStep() override {
        const uint32_t masks[4] = {layerBit(kLayerLevel) | layerBit(kLayerEnemyParts),
                                   layerBit(kLayerLevel) | layerBit(kLayerEnemyBody), layerBit(kLayerLockOn),
                                   layerBit(kLayerPlayerHitZones) | layerBit(kLayerLevel)};
        RaycastHit hit;
        for (int i = 0; i < rays; ++i) {
            const Vec3 origin(next() * 60.0f - 30.0f, 1.0f + next() * 2.5f, 0.0f);
            const float angle = next() * 6.2831853f;
            const Vec3 direction(std::cos(angle), std::sin(angle) * 0.3f, 0.0f);
            hits += physics->raycast(origin, direction, 100.0f, masks[i % 4], hit) ? 1 : 0;
        }
    }
};

// Shots push the fallen bodies: every `everySteps` steps the next ragdoll in turn gets a push
// (1: one a step, which keeps all of them tumbling).
struct Tumbler : ComponentOf<Tumbler> {
    std::vector<Ragdoll*> ragdolls;
    size_t next = 0;
    int everySteps = 1;
    int step = 0;
    void onPhysicsStep() override {
        if (ragdolls.empty() || step++ % everySteps != 0) return;
        Ragdoll& r = *ragdolls[next++ % ragdolls.size()];
        r.part(RagdollPart::Chest)->addImpulse(Vec3(0.0f, 3.0f, 1.0f), ImpulseMode::VelocityChange);
    }
};

void buildLevel(Scene& s, PhysicsWorld& physics, int rays, bool walkersCarryRagdolls, int pushEverySteps) {
    Object& ground = s.createObject("Ground");
    ground.setLayer(kLayerEnvironment);
    ground.setPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>(Vec3(80, 1, 10));
    for (int i = 0; i < 8; ++i) {
        Object& platform = s.createObject("Platform");
        platform.setTag("Platform");
        platform.setLayer(kLayerLevel);
        platform.setPosition(Vec3(-28.0f + 8.0f * float(i), 4.0f, 0));
        platform.addComponent<BoxCollider>(Vec3(4, 0.3f, 3));
    }
    for (float x : {-32.0f, 32.0f}) {
        Object& wall = s.createObject("Wall");
        wall.setLayer(kLayerLevel);
        wall.setPosition(Vec3(x, 5, 0));
        wall.addComponent<BoxCollider>(Vec3(1, 10, 10));
    }
    Object& indicator = s.createObject("MiddleEnemyIndicator");
    indicator.setPosition(Vec3(0, 2, 0));
    indicator.setLayer(kLayerIndicator);
    indicator.addComponent<BoxCollider>(Vec3(20, 4, 4)).setTrigger(true);

    // Enemies on two sides, walking in.
    for (int i = 0; i < 61; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        Skeleton k =
            makeSkeleton(s, "Enemy", Vec3(side * (6.0f + float(i / 2) * 1.0f), 0.02f, 0), kLayerEnemyBody, kLayerEnemyParts);
        Rigidbody& body = k.root->addComponent<Rigidbody>();
        body.setConstraints(kFreezeRotation | kFreezePositionZ);
        body.setMass(5.0f);
        k.root->addComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vec3(0, 0.9f, 0));
        if (walkersCarryRagdolls) RagdollBuilder::buildHumanoid(*k.root, k.bones);
        Object& lockOn = s.createObject("LockOn", k.bones.chest);
        lockOn.setLayer(kLayerLockOn);
        lockOn.addComponent<SphereCollider>(0.3f);  // met by lock-on rays only
        Walker& walker = k.root->addComponent<Walker>();
        walker.body = &body;
        walker.direction = -side;
        walker.limbs[0] = k.bones.leftUpperLeg;
        walker.limbs[1] = k.bones.rightUpperLeg;
        walker.limbs[2] = k.bones.leftUpperArm;
        walker.limbs[3] = k.bones.rightUpperArm;
    }

    // The dead, fallen where they were shot.
    Tumbler& tumbler = s.createObject("Tumbler").addComponent<Tumbler>();
    tumbler.everySteps = pushEverySteps;
    for (int i = 0; i < 30; ++i) {
        Skeleton k = makeSkeleton(s, "DeadEnemy", Vec3(-24.0f + 1.6f * float(i), 0.3f, 0), kLayerEnemyBody, kLayerEnemyParts);
        Ragdoll* ragdoll = RagdollBuilder::buildHumanoid(*k.root, k.bones, RagdollOptions{50.0f, false, true});
        ragdoll->setMass(5.0f);
        tumbler.ragdolls.push_back(ragdoll);
    }

    // The player: body, feet trigger, animated bones with the two hit zones.
    Skeleton p = makeSkeleton(s, "Player", Vec3(0, 0.02f, 0), kLayerPlayerBody, kLayerPlayerHitZones);
    Rigidbody& playerBody = p.root->addComponent<Rigidbody>();
    playerBody.setConstraints(kFreezeRotation | kFreezePositionZ);
    p.root->addComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vec3(0, 0.9f, 0));
    Object& feet = s.createObject("RootCollision", p.root);
    feet.addComponent<SphereCollider>(0.3f).setTrigger(true);
    RagdollBuilder::buildHumanoid(*p.root, p.bones);
    p.bones.head->addComponent<BoxCollider>(Vec3(0.3f, 0.35f, 0.3f)).setCenter(Vec3(0, 0.15f, 0));
    p.bones.chest->addComponent<BoxCollider>(Vec3(0.45f, 0.45f, 0.3f)).setCenter(Vec3(0, 0.2f, 0));

    Gunfire& gunfire = s.createObject("Gunfire").addComponent<Gunfire>();
    gunfire.physics = &physics;
    gunfire.rays = rays;
}

void BM_PhysicsWorstMoment(benchmark::State& state) {
    setLogToStderr(false);
    Engine engine(EngineOptions{true, 0.02f, 1});  // one physics step per frame
    PhysicsWorld& physics = installPhysics(engine);
    setLayerName(kLayerEnvironment, "Environment");
    // The level's matrix: body parts never push bodies, hit zones or the player's capsule.
    physics.setLayersCollide(kLayerEnemyParts, kLayerEnemyBody, false);
    physics.setLayersCollide(kLayerEnemyParts, kLayerPlayerBody, false);
    physics.setLayersCollide(kLayerEnemyParts, kLayerPlayerHitZones, false);
    physics.setLayersCollide(kLayerPlayerHitZones, kLayerPlayerBody, false);
    // Gunmen pass through one another, living or dead, as in the level.
    physics.setLayersCollide(kLayerEnemyParts, kLayerEnemyParts, false);
    physics.setLayersCollide(kLayerEnemyBody, kLayerEnemyBody, false);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        physics.setLayersCollide(kLayerLockOn, layer, false);
        if (layer != kLayerEnemyBody) physics.setLayersCollide(kLayerIndicator, layer, false);
    }
    engine.replaceSceneNow(
        1, "Level", {[&](Scene& s) { buildLevel(s, physics, int(state.range(0)), state.range(1) != 0, int(state.range(2))); }});
    engine.runFrames(300);  // the dead have fallen and the pushes have reached their steady state
    const int stepsBefore = physics.stepCount();
    long awake = 0;
    for (auto _ : state) {
        engine.runFrame();
        awake += physics.awakeBodyCount();
    }
    const int steps = physics.stepCount() - stepsBefore;
    state.counters["steps_per_frame"] = double(steps) / double(state.iterations());
    state.counters["simulated_bodies"] = physics.simulatedBodyCount();
    state.counters["awake_bodies"] = double(awake) / double(state.iterations());
    state.counters["bodies"] = double(physics.rigidbodies().size());
    state.counters["pairs"] = physics.overlappingPairCount();
    state.counters["touching"] = physics.touchingPairCount();
    setLogToStderr(true);
}
// Arguments: ray casts per step (400 is the worst moment, 0 shows the simulation's own share);
// whether the walking enemies carry their kinematic ragdolls (1, as in the game) or are bare
// capsules (0); steps between shots' pushes on the dead (12: about four a second, so most lie
// settled or asleep and a few tumble, as in a level; 1: every step, so all 30 keep tumbling).
BENCHMARK(BM_PhysicsWorstMoment)
    ->Args({400, 1, 12})
    ->Args({0, 1, 12})
    ->Args({400, 1, 1})
    ->Args({400, 0, 12})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
