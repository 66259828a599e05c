/*
 * Holds a body's settings and passes them, along with velocities and impulses, to the Bullet body
 * that the physics world keeps behind native_. Setters check their input first, then store it and
 * go through changed(), which tells the world. Velocities bypass that path: they are written
 * straight to the Bullet body when there is one, and otherwise wait in the pending fields.
 * onCreate and onDestroy add the body to the world and take it out, so the other methods must work
 * with native_ null, before and after that span.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/native.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Setters may run before the component is attached to an object, so a log line can't count on a
// name being there.
std::string nameOf(const Rigidbody& body) {
    return body.hasObject() ? "\"" + body.object().name() + "\"" : std::string("a new body");
}

// Zeroes the frozen axes of a linear (offset 0) or angular (offset 3) velocity.
Vec3 withoutFrozen(Vec3 v, uint32_t constraints, int offset) {
    // With offset 3 and i = 1 the tested bit is 1 << 4, kFreezeRotationY, so y is cleared.
    for (int i = 0; i < 3; ++i) {
        if (constraints & (1u << (i + offset))) v[i] = 0.0f;
    }
    return v;
}

}  // namespace

// native_ is left out and so starts null: two components must not share one world-owned body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf(other),
      settings_(other.settings_),
      pendingVelocity_(other.pendingVelocity_),
      pendingAngularVelocity_(other.pendingAngularVelocity_) {}

// native_ is not deleted here because the physics world owns it; onDestroy is where the body is
// handed back.
Rigidbody::~Rigidbody() = default;

// Settings reach a body in the world at once, so a velocity set right after them applies.
void Rigidbody::changed() {
    // The version rises even when there is no native body yet; only the call to the world depends
    // on one.
    ++settings_.version;
    if (native_ == nullptr || !hasObject()) return;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->bodyChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    if (native_ != nullptr && native_->body) {
        takeParkedMotion(*native_);
        return toVec(native_->body->getLinearVelocity());
    }
    return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    if (!finite(velocity)) {
        log("physics: body ", nameOf(*this), " was given a velocity that is not a number; ignored");
        return;
    }
    // Frozen axes are cleared before storing, so the pending value and the Bullet body get the
    // same vector.
    const Vec3 v = withoutFrozen(velocity, settings_.constraints, 0);
    pendingVelocity_ = v;
    // A kinematic body follows its object, so the velocity is only remembered, not given to
    // Bullet.
    if (native_ != nullptr && native_->body && !settings_.kinematic) {
        native_->body->setLinearVelocity(toBt(v));
        // Bullet does not wake a body when its velocity is set. A zero velocity leaves a sleeping
        // body asleep.
        if (glm::dot(v, v) > 0.0f) native_->body->activate();
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (native_ != nullptr && native_->body) {
        takeParkedMotion(*native_);
        return toVec(native_->body->getAngularVelocity());
    }
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& velocity) {
    if (!finite(velocity)) {
        log("physics: body ", nameOf(*this), " was given an angular velocity that is not a number; ignored");
        return;
    }
    const Vec3 v = withoutFrozen(velocity, settings_.constraints, 3);
    pendingAngularVelocity_ = v;
    if (native_ != nullptr && native_->body && !settings_.kinematic) {
        native_->body->setAngularVelocity(toBt(v));
        if (glm::dot(v, v) > 0.0f) native_->body->activate();
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again neither raises the version nor bothers the world.
    if (settings_.kinematic == kinematic) return;
    settings_.kinematic = kinematic;
    changed();
}

void Rigidbody::setUseGravity(bool use) {
    if (settings_.useGravity == use) return;
    settings_.useGravity = use;
    changed();
}

void Rigidbody::setMass(float mass) {
    // NaN compares false with everything, so it needs the isfinite test. A mass of 0, NaN or
    // infinity becomes 0.01.
    if (!std::isfinite(mass) || mass < kMinimumMass) {
        log("physics: body ", nameOf(*this), " was given the mass ", mass, "; a body needs a mass above zero, using ",
            kMinimumMass);
        mass = kMinimumMass;
    }
    // Compared after the correction, so repeating a bad mass logs again but notifies the world
    // only once.
    if (settings_.mass == mass) return;
    settings_.mass = mass;
    changed();
}

void Rigidbody::setConstraints(uint32_t constraints) {
    // Bits outside the six flags are dropped before the comparison, so they can't count as a
    // change.
    constraints &= kFreezeAll;
    if (settings_.constraints == constraints) return;
    settings_.constraints = constraints;
    changed();
}

void Rigidbody::setDamping(float linear, float angular) {
    // Gives a usable damping for any input: -0.2 becomes 0, 1.0 becomes 0.99, and NaN or infinity
    // becomes 0.
    auto checked = [this](float value, const char* what) {
        if (!std::isfinite(value) || value < 0.0f || value >= 1.0f) {
            log("physics: body ", nameOf(*this), " was given the ", what, " damping ", value, "; it must lie in 0..1, clamping");
            if (!std::isfinite(value)) return 0.0f;
            return value < 0.0f ? 0.0f : 0.99f;
        }
        return value;
    };
    // Both values are stored before the single changed(), so the world never sees one new and one
    // old.
    settings_.linearDamping = checked(linear, "linear");
    settings_.angularDamping = checked(angular, "angular");
    changed();
}

void Rigidbody::setFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        log("physics: body ", nameOf(*this), " was given the friction ", friction,
            "; it must be a number of zero or more, keeping ", settings_.friction);
        return;
    }
    settings_.friction = friction;
    changed();
}

void Rigidbody::setSleepThresholds(float linear, float angular) {
    // The pair is taken or refused as a whole: one bad value keeps both old thresholds.
    if (!std::isfinite(linear) || !std::isfinite(angular) || linear < 0.0f || angular < 0.0f) {
        log("physics: body ", nameOf(*this), " was given sleep thresholds ", linear, " and ", angular,
            "; they must be numbers of zero or more, keeping the old ones");
        return;
    }
    settings_.sleepLinear = linear;
    settings_.sleepAngular = angular;
    changed();
}

void Rigidbody::setRestDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        log("physics: body ", nameOf(*this), " was given the rest delay ", seconds,
            "; it must be a number of zero or more, keeping the old one");
        return;
    }
    settings_.restDelay = seconds;
    changed();
}

void Rigidbody::setInterpolate(bool interpolate) { settings_.interpolate = interpolate; }

void Rigidbody::addImpulse(const Vec3& impulse, ImpulseMode mode) {
    if (!finite(impulse)) {
        log("physics: body ", nameOf(*this), " was given an impulse that is not a number; ignored");
        return;
    }
    if (settings_.kinematic) return;  // nothing pushes a kinematic body
    // With mass 2, an impulse of (4, 0, 0) changes the velocity by (2, 0, 0); as a VelocityChange
    // it gives the full (4, 0, 0). setMass keeps the divisor at kMinimumMass or more.
    const Vec3 change =
        withoutFrozen(mode == ImpulseMode::Impulse ? impulse / settings_.mass : impulse, settings_.constraints, 0);
    if (native_ != nullptr && native_->body) {
        native_->body->setLinearVelocity(native_->body->getLinearVelocity() + toBt(change));
        native_->body->activate();
    } else {
        // Impulses given before the body exists add up here, on top of any velocity already set.
        pendingVelocity_ += change;
    }
}

Vec3 Rigidbody::position() const {
    // Until a pose has been written the object's own is used, and without an object the origin.
    if (native_ != nullptr && native_->written) return native_->currentPosition;
    return hasObject() ? object().position() : Vec3(0.0f);
}

Quat Rigidbody::rotation() const {
    if (native_ != nullptr && native_->written) return native_->currentRotation;
    return hasObject() ? object().rotation() : kQuatIdentity;
}

bool Rigidbody::isSleeping() const {
    // A kinematic body never counts as sleeping, whatever Bullet's activation state says.
    return native_ != nullptr && native_->body && !settings_.kinematic && !native_->body->isActive();
}

void Rigidbody::wakeUp() {
    // The true forces activation; without it Bullet ignores the call for static and kinematic
    // bodies.
    if (native_ != nullptr && native_->body) native_->body->activate(true);
}

void Rigidbody::onCreate() {
    // Without a physics world service nothing is added, and velocities stay pending.
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->addBody(*this);
}

void Rigidbody::onDestroy() {
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) world->removeBody(*this);
}

}  // namespace platform
