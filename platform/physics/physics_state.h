#pragma once
// The physics world's private state: the Bullet world, the native records of every collider,
// body and joint, and the contacts of the last step. Only the physics service includes this.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/native.h"
#include "platform/physics/ray_index.h"
#include "platform/physics/row_solver.h"
#include "platform/physics/trigger_dispatcher.h"

namespace platform {

class Engine;

// Two colliders touching after a step.
struct Contact {
    uint64_t key = 0;  // pairKey(a, b)
    NativeCollider* a = nullptr;
    NativeCollider* b = nullptr;
    bool trigger = false;
    // Up to four points, as seen from a: normals point from b towards a. Kept inline, as a
    // step reads hundreds of pairs afresh.
    std::array<ContactPoint, 4> points{};
    size_t pointCount = 0;
};

// Decides which pairs Bullet looks at: layers that touch, not two parts of one body, and only
// pairs where something can happen (a trigger, or a simulated body).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsState {
    explicit PhysicsState(Engine& engine);
    ~PhysicsState();

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    RowSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    btSphereShape placeholder{0.05f};  // the shape of a body without solid colliders

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> masks;

    std::vector<std::unique_ptr<NativeCollider>> colliders;
    std::vector<std::unique_ptr<NativeBody>> bodies;
    std::vector<std::unique_ptr<NativeJoint>> joints;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    uint64_t syncs = 2;           // counts the syncs of the world with the scene (for parked bodies)
    uint64_t bodyGeneration = 1;  // bumped when a body comes or goes: colliders look for owners again

    // Contact lists are kept sorted by pair key: the call-ins walk this step's pairs beside the
    // last step's, and the lists keep their storage from step to step.
    std::vector<Contact> touching;  // delivered: pairs touching after the last step
    std::vector<Contact> found;     // found by the last step, not yet delivered
    std::vector<Contact> spare;     // storage for the next step's list
    bool contactsPending = false;
    // Velocities of pairs from the step their shapes first came near: the solver slows a body
    // before it touches, so the touching step's velocities would understate the impact.
    struct Approach {
        uint64_t key = 0;
        NativeCollider* a = nullptr;
        Vec3 velocityA{0.0f};
        Vec3 velocityB{0.0f};
    };
    std::vector<Approach> approaches;      // pairs near after the last step, by key
    std::vector<Approach> approachesSeen;  // this step's, while it is read
    // Storage the step's sorts of the lists above reuse.
    std::vector<std::pair<uint64_t, uint32_t>> sortOrder;
    std::vector<Contact> contactScratch;
    std::vector<Approach> approachScratch;

    std::vector<NativeBody*> moving;  // scratch list of the bodies written back, parents first

    // Rebuilt by the first ray cast after anything in the world moved, came or went.
    RayIndex rayIndex;
    // The scene's edit counts per layer when Bullet last took the scene's poses: a ray cast
    // finding one of its layers' counts changed syncs first, so it meets every collider as it
    // stands now.
    std::array<uint64_t, 32> syncedEdits;

    bool debugRays = false;
    std::vector<DebugLine> debugLines;
    int steps = 0;
    float lastStep = 0.0f;
};

uint64_t pairKey(const NativeCollider* a, const NativeCollider* b);

}  // namespace platform
