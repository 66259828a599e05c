/*
 * Runs particle effects on the CPU: play() rewinds the clock and the burst cursor, simulate() ages
 * and moves the living particles before emitting new ones, and spawn() is where bursts, continuous
 * emission and emit() all create particles. The schedule lives in time_, nextBurst_ and
 * emitCarry_, which play() resets together. A system with nothing left to do leaves the
 * late-update calls, so whatever starts it again has to go through wake() first.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/render_registry.h"

namespace platform {
namespace {

// Effects keep their own random numbers: showing a spark must not change the game's draws.
// The seed comes from the component's slot and the frame, not from a counter kept by the
// process, so a run replayed in the same process shows (and ends) the same effects.
uint32_t seedFor(uint32_t slot, uint64_t frame) {
    uint64_t x = (uint64_t(slot) << 32) ^ frame ^ 0x9e3779b97f4a7c15ull;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    // The low bit is forced on because the xorshift in random01 would stay at zero forever from a
    // zero state.
    return uint32_t(x) | 1u;
}

float lerpRange(const FloatRange& r, float t) { return r.min + (r.max - r.min) * t; }

}  // namespace

void ParticleSystem::onCreate() {
    rng_ = seedFor(handleId().index, time().frameCount());
    particles_.clear();
    playing_ = false;
    // Children are left out here; each one's own playOnAwake decides for it in its own onCreate.
    if (playOnAwake) play(false);
    registerDrawable(*this, RenderKind::Particles);
}

// One xorshift step, then the low 24 bits scaled to 0..1 with both ends possible. 24 bits fit a
// float exactly.
float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleSystem::wake() {
    if (hasObject()) scene().wakeLateUpdate(*this);
}

void ParticleSystem::play(bool withChildren) {
    wake();
    playing_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
    // nextBurst_ only moves forward, so the bursts must be in time order or an early one would
    // wait behind a later one.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 leave at once, so a play in this frame shows in this frame's picture.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f) spawn(bursts[nextBurst_++].count);
    if (withChildren && hasObject()) {
        for (ParticleSystem* child : object().getComponentsInChildren<ParticleSystem>()) {
            // Passing false keeps each child from walking its own subtree and restarting systems
            // this loop already reaches.
            if (child != this) child->play(false);
        }
    }
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
    if (withChildren && hasObject()) {
        for (ParticleSystem* child : object().getComponentsInChildren<ParticleSystem>()) {
            if (child != this) child->stop(false, clearParticles);
        }
    }
}

void ParticleSystem::clear(bool withChildren) {
    particles_.clear();
    if (withChildren && hasObject()) {
        for (ParticleSystem* child : object().getComponentsInChildren<ParticleSystem>()) {
            if (child != this) child->clear(false);
        }
    }
}

void ParticleSystem::emit(int count) {
    wake();
    spawn(count);
}

// Adds up to count particles and drops the rest once maxParticles are alive: with 250 of 256 in
// use, a burst of 10 adds 6. Zero or negative counts add nothing.
void ParticleSystem::spawn(int count) {
    if (!hasObject()) return;
    const Mat4& toWorld = object().localToWorld();
    const Quat rotation = object().rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 direction;
        Vec3 offset(0.0f);
        if (shape == EmitShape::Sphere) {
            // A uniform height z with a uniform angle spreads directions evenly over the sphere;
            // two uniform angles would crowd the poles.
            const float z = random01() * 2.0f - 1.0f, a = random01() * 2.0f * kPi;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            // The cube root makes the ball evenly filled, since volume grows with the cube of the
            // distance. The particle also flies straight out from where it starts.
            offset = direction * (radius * std::cbrt(random01()));
        } else {
            // The square root offsets the larger area of the outer rings, so particles do not
            // bunch on the axis. coneAngle is measured from the axis to the edge, so 25 opens 50
            // degrees across.
            const float spread = coneAngle * kDegToRad * std::sqrt(random01());
            const float a = random01() * 2.0f * kPi;
            direction = {std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
            const float ra = random01() * 2.0f * kPi, rr = radius * std::sqrt(random01());
            offset = {rr * std::cos(ra), rr * std::sin(ra), 0.0f};
        }
        Particle p;
        // The floor of a millisecond keeps the lifetime above zero, so age over lifetime can be
        // divided.
        p.lifetime = std::max(1e-3f, lerpRange(startLifetime, random01()));
        p.size = lerpRange(startSize, random01());
        p.color = glm::mix(startColor, startColorAlt, random01());
        if (startRotation.max != 0.0f || startRotation.min != 0.0f) p.angle = lerpRange(startRotation, random01()) * kDegToRad;
        if (startSpin.max != 0.0f || startSpin.min != 0.0f) {
            p.spin = lerpRange(startSpin, random01()) * kDegToRad;
            if (random01() < 0.5f) p.spin = -p.spin;
        }
        const float speed = lerpRange(startSpeed, random01());
        if (space == ParticleSpace::World) {
            // The start point takes the object's full transform, scale included, while the
            // velocity takes only its rotation, so scaling an emitter widens its source without
            // speeding up its particles.
            p.position = Vec3(toWorld * Vec4(offset, 1.0f));
            p.velocity = rotation * direction * speed;
        } else {
            p.position = offset;
            p.velocity = direction * speed;
        }
        particles_.push_back(p);
    }
}

float ParticleSystem::floorY() const {
    if (const Object* under = floorUnder.get()) return under->position().y;
    return floorHeight;
}

void ParticleSystem::onLateUpdate() { simulate(useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

void ParticleSystem::simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what is there, then emit (new particles start at age 0 this frame).
    Vec3 fall(0.0f, -9.81f * gravity, 0.0f);
    // Local particles are stored in the emitter's axes, so world down is turned into them and a
    // tilted emitter's particles still fall downwards.
    if (space == ParticleSpace::Local && hasObject()) fall = object().inverseTransformDirection(fall);
    // Drag as a factor for this step: drag 2 over 0.1 s keeps 0.8 of the velocity. Clamped at 0 so
    // a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const bool floor = bounceOnFloor && space == ParticleSpace::World;
    const float floorAt = floor ? floorY() : 0.0f;
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        // Half the size is the gap at which the particle's edge touches the floor. Only falling
        // particles count, so one already on its way up is not turned back down.
        if (floor && p.position.y < floorAt + p.size * 0.5f && p.velocity.y < 0.0f) {
            // A bounce too small to see leaves it lying on the floor, flat and still.
            p.position.y = floorAt + p.size * 0.5f;
            p.velocity.y = -p.velocity.y * bounce;
            p.velocity.x *= floorFriction;
            p.velocity.z *= floorFriction;
            p.spin *= floorFriction;
            // With bounce 0.35, landing at 4 units per second rebounds at 1.4 and goes on, while
            // landing at 2 gives 0.7 and settles.
            if (p.velocity.y < 0.8f) {
                p.velocity = Vec3(0.0f);
                p.spin = 0.0f;
                p.angle = 0.0f;
            }
        }
        // Survivors are packed towards the front in their old order; alive never passes the
        // particle being read, so nothing unread is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (playing_) {
        const float before = time_;
        time_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) spawn(bursts[nextBurst_++].count);
        if (emissionRate > 0.0f) {
            // A single play emits only for the part of the step inside duration: with duration 1,
            // a step from 0.95 to 1.05 counts 0.05 s.
            const float emitTime = looping ? dt : std::max(0.0f, std::min(time_, duration) - std::min(before, duration));
            emitCarry_ += emissionRate * emitTime;
            const int count = static_cast<int>(emitCarry_);
            // The fraction is carried over so low rates still emit: at 0.8 particles per step, the
            // first step gives 0, the second 1 with 0.6 left.
            emitCarry_ -= static_cast<float>(count);
            spawn(count);
        }
        if (time_ >= duration) {
            if (looping) {
                // Keeps the overshoot so the loop holds its rhythm: 1.02 with duration 1 restarts
                // at 0.02, and bursts due by then leave in this same step.
                time_ = std::fmod(time_, std::max(1e-3f, duration));
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) spawn(bursts[nextBurst_++].count);
            } else {
                playing_ = false;
            }
        }
    }
    if (destroyWhenFinished && !isAlive() && hasObject() && !object().isBeingDestroyed()) {
        // Only when every system on the effect is done.
        bool allDone = true;
        // A parent may finish before its children, so destroying the object at once would cut off
        // their remaining particles.
        for (ParticleSystem* other : object().getComponentsInChildren<ParticleSystem>()) allDone = allDone && !other->isAlive();
        if (allDone) scene().destroy(object());
    }
    // Nothing alive and nothing to emit: nothing changes until a play or an emit, which wake it.
    if (!isAlive() && !destroyWhenFinished && hasObject()) scene().restLateUpdate(*this);
}

}  // namespace platform
