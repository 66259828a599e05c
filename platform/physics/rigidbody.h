#pragma once
// A rigid body on a scene object. Simulated, it moves its object; kinematic, it follows its
// object (animated bones carry their kinematic ragdoll bodies along). Its colliders are those on
// its object and on children that have no rigid body of their own.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

struct NativeBody;

// Freezing flags, combined with |.
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ImpulseMode {
    Impulse,         // mass times velocity: the change is divided by the mass
    VelocityChange,  // the velocity changes by the given amount whatever the mass
};

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    // The lightest a simulated body may be; lighter or non-finite masses are raised to this.
    static constexpr float kMinimumMass = 0.01f;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& velocity);

    bool isKinematic() const { return settings_.kinematic; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return settings_.useGravity; }
    void setUseGravity(bool use);
    float mass() const { return settings_.mass; }
    void setMass(float mass);
    uint32_t constraints() const { return settings_.constraints; }
    void setConstraints(uint32_t constraints);
    // Damping of linear and angular motion per second (0 none).
    float linearDamping() const { return settings_.linearDamping; }
    float angularDamping() const { return settings_.angularDamping; }
    void setDamping(float linear, float angular);
    // How hard the body grips what it touches (0 none). Two touching bodies grip by the product of
    // their frictions; a collider without a body counts 0.5, as a body does unless told otherwise.
    float friction() const { return settings_.friction; }
    void setFriction(float friction);
    // Below these speeds (units and radians per second) for a second, a body falls asleep
    // until something wakes it.
    float sleepLinear() const { return settings_.sleepLinear; }
    float sleepAngular() const { return settings_.sleepAngular; }
    void setSleepThresholds(float linear, float angular);
    // How long a body that has fallen (moved faster than kFallenSpeed since it was last made
    // simulated) must stay still before it sleeps: below its linear sleep threshold, at most
    // twice its angular one. 0 (or a second or more) keeps the world's second below both. A body
    // that has not fallen yet keeps the second, so a standing ragdoll that only starts to topple
    // is not frozen upright.
    static constexpr float kFallenSpeed = 1.0f;
    float restDelay() const { return settings_.restDelay; }
    void setRestDelay(float seconds);
    // Drawn transforms interpolate between the last two steps.
    bool interpolate() const { return settings_.interpolate; }
    void setInterpolate(bool interpolate);

    // An impulse at the centre of mass, applied at once (or at the body's first step).
    void addImpulse(const Vec3& impulse, ImpulseMode mode = ImpulseMode::Impulse);

    // The body's pose after the last step (the object may show an interpolated one).
    Vec3 position() const;
    Quat rotation() const;
    bool isSleeping() const;
    void wakeUp();

    void onCreate() override;
    void onDestroy() override;

    struct Settings {
        bool kinematic = false;
        bool useGravity = true;
        bool interpolate = false;
        float mass = 1.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.05f;
        float friction = 0.5f;
        float sleepLinear = 0.5f;
        float sleepAngular = 0.8f;
        float restDelay = 0.0f;
        uint32_t constraints = kFreezeNone;
        uint32_t version = 0;  // bumped on every change
    };
    const Settings& settings() const { return settings_; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsState;
    friend struct WorldSync;
    void changed();

    Settings settings_;
    // Motion set before the body entered the world.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
    NativeBody* native_ = nullptr;  // owned by the physics world; never copied
};

}  // namespace platform
