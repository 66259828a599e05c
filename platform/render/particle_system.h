#pragma once
// Particles: bursts and continuous emission from the object's position along its +z (so a copy
// placed facing a surface normal sprays away from the surface). Each particle has a lifetime,
// a speed, a size and colour that change over its life, and falls under gravity. Particles are
// simulated on the CPU in the component (they need no renderer) and drawn as camera-facing
// quads in one batch. A particle may turn in the picture's plane (a tumbling case), be longer
// than wide, glint as it turns, and bounce on a floor.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"

namespace platform {

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after play
    int count = 10;
};

enum class EmitShape {
    Cone,    // around +z, opening `coneAngle`, from a disc of `radius`
    Sphere,  // every direction, from a ball of `radius`
};

enum class ParticleSpace {
    World,  // particles stay where they were emitted when the emitter moves
    Local,  // particles move with the emitter
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Vec4 color{1.0f};
    float angle = 0.0f;  // radians, in the picture's plane
    float spin = 0.0f;   // radians per second
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    // What a play does.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float emissionRate = 0.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 256;

    // Each new particle.
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{1.0f, 1.0f};
    FloatRange startSize{0.1f, 0.1f};
    Vec4 startColor{1.0f};
    Vec4 startColorAlt{1.0f};  // each particle takes a random blend of the two start colours
    EmitShape shape = EmitShape::Cone;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    ParticleSpace space = ParticleSpace::World;
    FloatRange startRotation{0.0f, 0.0f};  // degrees in the picture's plane
    FloatRange startSpin{0.0f, 0.0f};      // degrees per second, either way round at random

    // Over each particle's life (start at birth, end at death, linear in between).
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;
    Vec4 colorOverLifetimeStart{1.0f};
    Vec4 colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // times the world's 9.81 downwards
    float drag = 0.0f;     // speed lost per second, as a fraction
    // Alpha falls to 0 over this last fraction of each life, on top of the colour over lifetime
    // (a case that lies on the floor at full colour, then fades).
    float fadeOutFraction = 0.0f;

    // The floor (world particles only): a horizontal plane at `floorHeight`, or through
    // `floorUnder`'s position when that is set (a figure's feet). A particle meeting it bounces
    // with `bounce` of its speed upwards and `floorFriction` of its speed along the floor kept;
    // once its bounce is spent it lies there and stops turning.
    bool bounceOnFloor = false;
    float floorHeight = 0.0f;
    Ref<Object> floorUnder;
    float bounce = 0.35f;
    float floorFriction = 0.5f;

    // Looks.
    TexturePtr texture;  // a soft round spot when none
    BlendMode blend = BlendMode::Additive;
    float stretch = 0.0f;  // > 0 draws streaks along the velocity (sparks, shells)
    // Draws each particle this much nearer the camera than it is, so a puff rising from a body
    // or a wall is not cut off where it meets the surface.
    float cameraOffset = 0.0f;
    float aspect = 1.0f;  // a billboard's length over its width (turned by the particle's angle)
    // Brightens a particle twice per turn, as metal catches the light: 0 none, 3 about four
    // times as bright at the peak.
    float glint = 0.0f;
    bool useUnscaledTime = false;
    // Removes the object once a play has ended and the last particle is gone (effects copied
    // at hit points).
    bool destroyWhenFinished = false;

    void onCreate() override;
    void onLateUpdate() override;
    // The floor's height under the particles now.
    float floorY() const;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    // Emits now, outside the schedule.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by dt seconds (the engine calls this after the updates). A system left with
    // nothing alive and nothing to emit rests out of the frame's calls until it plays or emits.
    void simulate(float dt);

private:
    void wake();
    float random01();
    void spawn(int count);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool pendingPlay_ = false;
    uint32_t rng_ = 0;
};

}  // namespace platform
