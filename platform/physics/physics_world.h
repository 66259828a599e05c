#pragma once
// The physics service: a Bullet world stepped once per engine physics step with the engine's
// step length, its layer collision matrix, ray casts, contact call-ins and debug ray lines.
// See docs/physics.md for where each part runs in the frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
class Joint;
struct PhysicsState;

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World gravity, settable at any time (default (0, -9.81, 0)).
    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    // The layer collision matrix: every pair of layers touches unless switched off.
    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // The layers that `layer` touches, as a bit mask.
    uint32_t collisionMask(int layer) const;

    // The closest collider on a layer of the mask along the ray, within maxDistance. Triggers
    // are met; a collider that contains the origin is not. Every collider is met as it stands
    // at the moment of the cast, moved, switched or re-layered in this frame or not.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      uint32_t layerMask = kAllLayers);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit);

    // Brings moved objects, changed shapes and settings into the world now rather than at the
    // next step (for ray casts that must see this frame's moves).
    void syncTransforms();

    // Every rigid body of the active scene (bodies on inactive objects too, when asked).
    std::vector<Rigidbody*> rigidbodies(bool includeInactive = true) const;

    // Debug lines: kept only while the flag is on; the renderer draws them, they are cleared
    // at the end of every frame. Ray casts add their own line while the flag is on.
    void setDebugRays(bool on);
    bool debugRays() const;
    void drawRay(const Vec3& origin, const Vec3& direction, const Vec4& colour = Vec4(1.0f));
    void drawLine(const Vec3& from, const Vec3& to, const Vec4& colour = Vec4(1.0f));
    const std::vector<DebugLine>& debugLines() const;

    // Numbers for tools and benchmarks.
    int simulatedBodyCount() const;
    // Simulated bodies Bullet has not put to sleep.
    int awakeBodyCount() const;
    int stepCount() const;
    // Pairs of Bullet objects whose boxes overlap, and pairs of colliders touching after the step.
    int overlappingPairCount() const;
    int touchingPairCount() const;
    float lastStepLength() const;

    // EngineModule.
    void simulate(float step) override;
    void deliverContacts() override;
    void animate() override;
    void endFrame() override;
    void sceneUnloading(Scene& scene) override;

    // Called by the components themselves.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    // Settings changed on a body that is in the world: applied at once.
    void bodyChanged(Rigidbody& body);

private:
    // Brings Bullet up to the scene when anything on the mask's layers changed since it last
    // looked (ray casts).
    void syncForRays(uint32_t layerMask);

    std::unique_ptr<PhysicsState> state_;
};

// Adds the physics world to the engine (after input, before animation and rendering).
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace platform
