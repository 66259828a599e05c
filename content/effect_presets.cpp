/*
 * Builds ready-made effects as scene objects carrying one-shot particle systems. The pictures are
 * painted pixel by pixel the first time they are asked for, then shared by every effect that uses
 * them. Each builder fills in a Spray, addSpray copies it onto a new particle system, and the
 * builder then adjusts through the returned reference whatever a Spray cannot express, such as
 * drag, spin or space. The smokes, including the dust and wisp of a bullet hole, go through
 * buildSmoke, which leaves them waiting for play(), so a builder whose smoke should start by
 * itself has to switch that on afterwards.
 */
#include "content/effect_presets.h"

#include <cmath>

#include "content/flash_light.h"
#include "content/hole_mark.h"
#include "platform/core/keep_newest.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

// The presets name only what they change of a `Spray`; the members they leave out keep their
// defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace content {

using namespace platform;

namespace {

// Shared pictures: every copy of an effect uses the same texture.
const TexturePtr& smokeTexture() {
    // A function-local static runs its lambda once, on the first call, and later calls hand back
    // the same pointer. Editing the image through it would therefore change every effect that
    // draws with it.
    static const TexturePtr texture = [] {
        TexturePtr soft = makeRadialTexture(64, 0.0f);
        TexturePtr noise = makeNoiseTexture(64, 6, 11);
        // Steps four bytes at a time, one RGBA pixel, and reads the noise at the same offset, so
        // both pictures must keep the same size. Only alpha changes: noise scales it by 0.55 to 1,
        // so an alpha of 200 ends between 110 and 200 and the round blob turns patchy.
        for (size_t i = 0; i < soft->rgba.size(); i += 4) {
            const float n = noise->rgba[i] / 255.0f;
            soft->rgba[i + 3] = static_cast<uint8_t>(soft->rgba[i + 3] * (0.55f + 0.45f * n));
        }
        return soft;
    }();
    return texture;
}

const TexturePtr& flashTexture() {
    static const TexturePtr texture = [] {
        // A star-shaped flash: a white-hot core, a yellow glow and four thin spikes.
        auto image = std::make_shared<ImageData>();
        image->width = image->height = 64;
        image->rgba.assign(64 * 64 * 4, 0);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Maps pixel centres to about -0.98 to 0.98 on each axis, with zero falling
                // between pixels 31 and 32. That keeps the star symmetrical; taking x / 32 - 1
                // instead would shift it half a pixel.
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Full at the middle and gone at a radius of 0.3. The same value later whitens the
                // colour, so the white heart and the opaque heart coincide.
                const float core = clamp01(1.0f - d / 0.3f);
                const float glow = clamp01(1.0f - d) * clamp01(1.0f - d);
                // Each term is a bar along one axis: it vanishes once the pixel is 1/12 off that
                // axis, which makes it six pixels wide, and it thins out towards the picture's
                // edge.
                const float spike = std::max(0.0f, 1.0f - std::abs(dx) * 12.0f) * (1.0f - std::abs(dy)) +
                                    std::max(0.0f, 1.0f - std::abs(dy) * 12.0f) * (1.0f - std::abs(dx));
                // The three layers add up and are clamped because they overlap in the middle. On a
                // diagonal at distance 0.5 the core and spikes are zero and the glow is 0.25, so
                // alpha is 0.2.
                const float a = clamp01(core + glow * 0.8f + spike * 0.7f);
                uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
                p[0] = 255;
                // Red stays full while green and blue climb with the core, from a warm yellow
                // outside it to pure white at the centre.
                p[1] = static_cast<uint8_t>(255.0f * clamp01(0.8f + 0.2f * core));
                p[2] = static_cast<uint8_t>(255.0f * clamp01(0.45f + 0.55f * core));
                p[3] = static_cast<uint8_t>(a * 255.0f);
            }
        }
        return image;
    }();
    return texture;
}

const TexturePtr& holeTexture() {
    static const TexturePtr texture = [] {
        auto image = std::make_shared<ImageData>();
        image->width = image->height = 64;
        image->rgba.assign(64 * 64 * 4, 0);
        const TexturePtr noise = makeNoiseTexture(64, 8, 29);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float n = noise->rgba[(static_cast<size_t>(y) * 64 + x) * 4] / 255.0f;
                // Noise stretches the measured distance by 0.9 to 1.1, so each ring boundary
                // wanders: the limit at 0.3 lands anywhere from about 0.27 to 0.33 of the true
                // radius.
                const float d = std::sqrt(dx * dx + dy * dy) * (0.9f + 0.2f * n);  // ragged edges
                const float angle = std::atan2(dy, dx);
                // The absolute sine peaks ten times round the circle, and the high power narrows
                // the peaks to thin rays: 0.9 falls to about 0.23. The factor on the angle must
                // stay a whole number, or a seam would show where atan2 jumps from pi to -pi.
                const float crack = std::pow(std::abs(std::sin(angle * 5.0f + 1.3f)), 14.0f);
                // From the middle out: the black hole, a pale ring of chipped surface, the soot
                // scorched round it, and cracks fading out.
                float a = 0.0f, shade = 0.0f;
                if (d < 0.14f) {
                    a = 1.0f;
                    shade = 0.0f;
                } else if (d < 0.3f) {
                    a = 1.0f;
                    shade = 0.72f + 0.25f * n;
                } else if (d < 0.94f) {
                    // Runs from 1 at the chipped ring to 0 at 0.94; at d = 0.62 it is 0.5. The
                    // cracks are multiplied by it too, so they die away with the soot instead of
                    // ending in a hard circle.
                    const float soot = 1.0f - (d - 0.3f) / 0.64f;
                    a = clamp01(soot * (0.8f + 0.2f * n) + crack * soot * 0.8f);
                    shade = 0.05f + 0.05f * n;
                }
                uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
                // Green and blue are held slightly below red, which gives the pale ring a warm,
                // plaster-like tone while the black stays black.
                p[0] = static_cast<uint8_t>(shade * 255.0f);
                p[1] = static_cast<uint8_t>(shade * 0.94f * 255.0f);
                p[2] = static_cast<uint8_t>(shade * 0.86f * 255.0f);
                p[3] = static_cast<uint8_t>(clamp01(a) * 255.0f);
            }
        }
        return image;
    }();
    return texture;
}

// The same hole where it struck a floor, drawn to be seen nearly edge on: a wide rim of pale
// chipped floor round the black hole (the pale ring is what catches the eye from low down, where
// the soot melts into a dark floor), flecks of pale chips thrown out, and the soot thinned.
const TexturePtr& floorHoleTexture() {
    static const TexturePtr texture = [] {
        auto image = std::make_shared<ImageData>();
        image->width = image->height = 64;
        image->rgba.assign(64 * 64 * 4, 0);
        const TexturePtr noise = makeNoiseTexture(64, 8, 29);
        // A second noise picture decides only where chips lie, so their pattern is independent of
        // the noise that roughens the rings.
        const TexturePtr fine = makeNoiseTexture(64, 2, 53);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const size_t i = (static_cast<size_t>(y) * 64 + x) * 4;
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float n = noise->rgba[i] / 255.0f, f = fine->rgba[i] / 255.0f;
                const float d = std::sqrt(dx * dx + dy * dy) * (0.88f + 0.24f * n);  // ragged edges
                float a = 0.0f, shade = 0.0f;
                if (d < 0.3f) {
                    a = 1.0f;
                    shade = 0.02f;
                } else if (d < 0.62f) {
                    a = 1.0f;
                    // The last term takes 0.3 off the shade at the hole's edge and fades to
                    // nothing by d = 0.38. With n = 0.5 the rim goes from 0.63 at the lip to 0.93
                    // further out.
                    shade = 0.86f + 0.14f * n - 0.3f * clamp01((0.38f - d) / 0.08f);  // darker at the lip
                } else if (d < 0.97f) {
                    const float out = (d - 0.62f) / 0.35f;
                    // The bar for a chip rises from 0.62 to 0.92 across the outer band, so chips
                    // get rarer with distance. Halfway out it is 0.77: a fine noise of 0.8 gives a
                    // pale chip with alpha 0.7, while 0.7 gives soot with alpha 0.275.
                    const bool chip = f > 0.62f + 0.3f * out;
                    a = chip ? 1.0f - out * 0.6f : clamp01((1.0f - out) * 0.55f);
                    shade = chip ? 0.8f + 0.2f * n : 0.08f;
                }
                uint8_t* p = &image->rgba[i];
                p[0] = static_cast<uint8_t>(clamp01(shade) * 255.0f);
                p[1] = static_cast<uint8_t>(clamp01(shade) * 0.95f * 255.0f);
                p[2] = static_cast<uint8_t>(clamp01(shade) * 0.88f * 255.0f);
                p[3] = static_cast<uint8_t>(clamp01(a) * 255.0f);
            }
        }
        return image;
    }();
    return texture;
}

// A spent case seen from the side: a brass tube, lighter along its top, darker at its open end.
const TexturePtr& caseTexture() {
    static const TexturePtr texture = [] {
        auto image = std::make_shared<ImageData>();
        image->width = 16;
        image->height = 8;
        image->rgba.assign(16 * 8 * 4, 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const float across = (y + 0.5f) / 8.0f;  // 0 top .. 1 bottom
                // The highlight sits at 0.3 of the way down, not in the middle, as if lit from
                // above. The third row comes out fully bright, while the bottom row gets a light
                // of about 0.61.
                const float shine = 1.0f - std::abs(across - 0.3f) * 1.4f;
                // The last two columns are the open end. The factor is applied before the clamp,
                // so even the brightest row drops there, to about 0.63.
                const float rim = x >= 14 ? 0.55f : 1.0f;
                const float light = clamp01((0.55f + 0.6f * shine) * rim);
                uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 16 + x) * 4];
                // The picture is plain grey; the brass colour comes from the start colours in
                // buildEjectedCartridge.
                p[0] = p[1] = p[2] = static_cast<uint8_t>(light * 255.0f);
                // The outermost rows are partly transparent, which softens the long edges of so
                // small a picture.
                p[3] = (y == 0 || y == 7) ? 140 : 255;
            }
        }
        return image;
    }();
    return texture;
}

// What the presets set on each of their particle systems, by the particle system's own names;
// what a preset leaves out keeps the particle system's default. Every preset throws its
// particles in one burst as it plays.
struct Spray {
    bool playOnAwake = true;  // false: played in place by play(); true: as it is copied at a hit point
    bool destroyWhenFinished = false;
    float duration = 1.0f;
    int burst = 10;  // particles at once
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{1.0f, 1.0f};
    FloatRange startSize{0.1f, 0.1f};
    Vec4 startColor{1.0f};
    Vec4 startColorAlt{1.0f};
    // Ends at zero alpha, so a preset that leaves this out fades away over its life. The cartridge
    // passes opaque white instead because it has to stay solid while it lies on the floor.
    Vec4 colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float sizeOverLifetimeEnd = 1.0f;
    float coneAngle = 25.0f;
    float gravity = 0.0f;
    float stretch = 0.0f;
    // Additive light can only brighten what is behind it, which suits fire and sparks. Anything
    // that must look solid or dark, such as smoke, blood, chips or the case, has to ask for Alpha.
    BlendMode blend = BlendMode::Additive;
    float cameraOffset = 0.0f;
    TexturePtr texture;
};

// Adds a new particle system to the object and writes every Spray member into it, including those
// a preset left out, so it is the defaults in Spray that count. Settings with no member in Spray
// keep the component's own value until the caller changes them through the returned reference.
// Each layer of an effect sits on an object of its own.
ParticleSystem& addSpray(Object& object, const Spray& spray) {
    ParticleSystem& p = object.addComponent<ParticleSystem>();
    p.playOnAwake = spray.playOnAwake;
    p.looping = false;
    p.destroyWhenFinished = spray.destroyWhenFinished;
    p.duration = spray.duration;
    // A single burst at time zero. An effect that should trickle has to clear this list and set an
    // emission rate, as the bullet hole's wisp does.
    p.bursts = {{0.0f, spray.burst}};
    p.startLifetime = spray.startLifetime;
    p.startSpeed = spray.startSpeed;
    p.startSize = spray.startSize;
    p.startColor = spray.startColor;
    p.startColorAlt = spray.startColorAlt;
    p.colorOverLifetimeEnd = spray.colorOverLifetimeEnd;
    p.sizeOverLifetimeEnd = spray.sizeOverLifetimeEnd;
    p.coneAngle = spray.coneAngle;
    p.gravity = spray.gravity;
    p.stretch = spray.stretch;
    p.blend = spray.blend;
    p.cameraOffset = spray.cameraOffset;
    p.texture = spray.texture;
    return p;
}

}  // namespace

Object& buildMuzzleFlash(Scene& scene, Object* parent) {
    // A white-hot star at the muzzle, a short cone of flame along the barrel, a few sparks, and
    // a warm light on the shooter and the room for as long as the flash lasts.
    Object& root = scene.createObject("MuzzleFlash", parent);
    // The reference is kept because the light at the end of this function is tied to this system.
    // The star sits on the root itself, with the flame, sparks and light as children, so they all
    // move with the muzzle.
    ParticleSystem& core = addSpray(root, {.playOnAwake = false,
                                           .duration = 0.06f,
                                           .burst = 2,
                                           .startLifetime = {0.05f, 0.065f},
                                           .startSpeed = {0.1f, 0.4f},
                                           .startSize = {0.8f, 0.95f},
                                           .startColor = {1.0f, 0.95f, 0.8f, 1.0f},
                                           .startColorAlt = {1.0f, 0.8f, 0.5f, 1.0f},
                                           .colorOverLifetimeEnd = {1.0f, 0.55f, 0.2f, 0.0f},
                                           .sizeOverLifetimeEnd = 1.3f,
                                           .coneAngle = 5.0f,
                                           .cameraOffset = 0.15f,  // in front of the gun that fires it
                                           .texture = flashTexture()});
    core.sizeOverLifetimeStart = 0.8f;
    // A quarter turn covers every look the star can have, since its four spikes repeat every 90
    // degrees.
    core.startRotation = {0.0f, 90.0f};
    // In local space the particles stay with the muzzle while the gun moves or kicks, rather than
    // hanging where they were born. The flame does the same; the sparks are left on the
    // component's default.
    core.space = ParticleSpace::Local;

    ParticleSystem& flame = addSpray(scene.createObject("Flame", &root), {.playOnAwake = false,
                                                                          .duration = 0.05f,
                                                                          .burst = 7,
                                                                          .startLifetime = {0.035f, 0.055f},
                                                                          .startSpeed = {5.0f, 9.0f},
                                                                          .startSize = {0.12f, 0.18f},
                                                                          .startColor = {1.0f, 0.9f, 0.55f, 1.0f},
                                                                          .startColorAlt = {1.0f, 0.6f, 0.2f, 1.0f},
                                                                          .colorOverLifetimeEnd = {1.0f, 0.35f, 0.05f, 0.0f},
                                                                          .sizeOverLifetimeEnd = 0.5f,
                                                                          .coneAngle = 11.0f,
                                                                          .stretch = 0.04f,
                                                                          .cameraOffset = 0.1f});
    flame.space = ParticleSpace::Local;

    addSpray(scene.createObject("Sparks", &root), {.playOnAwake = false,
                                                   .duration = 0.1f,
                                                   .burst = 6,
                                                   .startLifetime = {0.06f, 0.14f},
                                                   .startSpeed = {6.0f, 11.0f},
                                                   .startSize = {0.025f, 0.04f},
                                                   .startColor = {1.0f, 0.9f, 0.5f, 1.0f},
                                                   .colorOverLifetimeEnd = {1.0f, 0.5f, 0.1f, 0.0f},
                                                   .coneAngle = 20.0f,
                                                   .stretch = 0.02f});

    Object& glow = scene.createObject("FlashLight", &root);
    glow.setLocalPosition({0.0f, 0.0f, 0.15f});
    Light& light = glow.addComponent<Light>();
    light.type = LightType::Point;
    light.color = {1.0f, 0.72f, 0.38f};
    light.range = 4.5f;
    // The light starts dark and disabled, so a gun that has not fired lights nothing. FlashLight
    // is given the star's system and the peak intensity to work with.
    light.intensity = 0.0f;
    light.setEnabled(false);
    FlashLight& follow = glow.addComponent<FlashLight>();
    follow.flash = core;
    follow.peakIntensity = 2.6f;
    return root;
}

Object& buildEjectedCartridge(Scene& scene, Object* parent) {
    // A brass case that tumbles out, glints as it turns, bounces on the floor (set
    // `bounceOnFloor` and the floor) and lies there a moment before it fades.
    Object& root = scene.createObject("Cartridge", parent);
    // One particle per shot, with a lifetime far longer than the 0.1 second duration. The speed
    // range and the cone make successive cases land in different spots.
    ParticleSystem& p = addSpray(root, {.playOnAwake = false,
                                        .duration = 0.1f,
                                        .burst = 1,
                                        .startLifetime = {3.5f, 4.0f},
                                        .startSpeed = {2.2f, 3.0f},
                                        .startSize = {0.075f, 0.075f},
                                        .startColor = {1.0f, 0.78f, 0.36f, 1.0f},
                                        .startColorAlt = {0.92f, 0.68f, 0.28f, 1.0f},
                                        .colorOverLifetimeEnd = Vec4(1.0f),
                                        .coneAngle = 14.0f,
                                        .gravity = 1.0f,
                                        .blend = BlendMode::Alpha,
                                        .texture = caseTexture()});
    // The end colour above is opaque, so the fade comes from here: the last fifth of a life of 3.5
    // to 4 seconds, about 0.7 to 0.8 seconds.
    p.fadeOutFraction = 0.2f;
    p.aspect = 2.6f;
    p.startRotation = {0.0f, 360.0f};
    p.startSpin = {900.0f, 1500.0f};
    p.glint = 3.0f;
    p.bounce = 0.3f;
    p.floorFriction = 0.45f;
    return root;
}

namespace {

Object& buildSmoke(Scene& scene, Object* parent, const char* name, int count, float size, float lifetime, float alpha) {
    Object& root = scene.createObject(name, parent);
    ParticleSystem& p = addSpray(root, {.playOnAwake = false,
                                        .duration = 0.2f,
                                        .burst = count,
                                        .startLifetime = {lifetime * 0.7f, lifetime},
                                        .startSpeed = {0.15f, 0.5f},
                                        .startSize = {size * 0.7f, size},
                                        .startColor = {0.75f, 0.75f, 0.78f, alpha},
                                        .startColorAlt = {0.55f, 0.55f, 0.6f, alpha},
                                        .sizeOverLifetimeEnd = 2.2f,
                                        .coneAngle = 35.0f,
                                        .gravity = -0.03f,  // warm smoke rises a little
                                        .blend = BlendMode::Alpha,
                                        .texture = smokeTexture()});
    // Slows the puffs soon after they leave, so they hang and swell instead of flying off along
    // the cone.
    p.drag = 1.5f;
    return root;
}

}  // namespace

Object& buildBarrelSmoke(Scene& scene, Object* parent) {
    return buildSmoke(scene, parent, "SmokeEffectBarrel", 6, 0.16f, 1.3f, 0.35f);
}

Object& buildCartridgeSmoke(Scene& scene, Object* parent) {
    return buildSmoke(scene, parent, "SmokeEffectCartridge", 4, 0.08f, 0.9f, 0.3f);
}

// The smallest and shortest-lived of the three smokes built on their own, and also the most
// opaque, so it still shows.
Object& buildSmokePuff(Scene& scene, Object* parent) { return buildSmoke(scene, parent, "SmokeBlast", 5, 0.06f, 0.6f, 0.45f); }

Object& buildPinkMist(Scene& scene, Object* parent) {
    // Blood: a quick bright puff where the shot went in, a cloud that swells, slows and drifts
    // down as it thins, and dark droplets flung out that fall.
    Object& root = scene.createObject("PinkMist", parent);
    // The mist sits on the root and lives at least 0.7 seconds, longer than the burst (0.26) or
    // the droplets (0.6) beneath it. Keep that order when changing lifetimes: the root removes
    // itself when its own system finishes, and its children go with it.
    ParticleSystem& mist = addSpray(root, {.destroyWhenFinished = true,
                                           .duration = 0.2f,
                                           .burst = 9,
                                           .startLifetime = {0.7f, 1.15f},
                                           .startSpeed = {0.8f, 2.0f},
                                           .startSize = {0.42f, 0.62f},
                                           .startColor = {1.0f, 0.45f, 0.55f, 0.7f},
                                           .startColorAlt = {0.8f, 0.12f, 0.2f, 0.75f},
                                           .colorOverLifetimeEnd = {0.85f, 0.75f, 0.8f, 0.0f},
                                           .sizeOverLifetimeEnd = 2.8f,
                                           .coneAngle = 45.0f,
                                           .gravity = 0.04f,
                                           .blend = BlendMode::Alpha,
                                           .cameraOffset = 0.4f,
                                           .texture = smokeTexture()});
    mist.sizeOverLifetimeStart = 0.8f;
    // A random turn and a slow spin hide the fact that every puff is the same picture.
    mist.startRotation = {0.0f, 360.0f};
    mist.startSpin = {10.0f, 50.0f};
    mist.radius = 0.05f;
    mist.drag = 4.0f;

    addSpray(scene.createObject("Burst", &root), {.destroyWhenFinished = true,
                                                  .duration = 0.1f,
                                                  .burst = 4,
                                                  .startLifetime = {0.16f, 0.26f},
                                                  .startSpeed = {0.3f, 1.0f},
                                                  .startSize = {0.3f, 0.42f},
                                                  .startColor = {1.0f, 0.5f, 0.6f, 0.85f},
                                                  .startColorAlt = {0.95f, 0.25f, 0.35f, 0.85f},
                                                  .sizeOverLifetimeEnd = 1.8f,
                                                  .coneAngle = 30.0f,
                                                  .blend = BlendMode::Alpha,
                                                  .cameraOffset = 0.4f,
                                                  .texture = smokeTexture()});

    // The droplets keep some alpha to the end, so they are still visible as they fall. Full
    // gravity and the stretch make them read as streaks, unlike the drifting mist.
    addSpray(scene.createObject("Droplets", &root), {.destroyWhenFinished = true,
                                                     .duration = 0.1f,
                                                     .burst = 10,
                                                     .startLifetime = {0.35f, 0.6f},
                                                     .startSpeed = {2.0f, 4.5f},
                                                     .startSize = {0.03f, 0.05f},
                                                     .startColor = {0.65f, 0.02f, 0.06f, 1.0f},
                                                     .colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.3f},
                                                     .coneAngle = 35.0f,
                                                     .gravity = 1.0f,
                                                     .stretch = 0.02f,
                                                     .blend = BlendMode::Alpha,
                                                     .cameraOffset = 0.2f});
    return root;
}

Object& buildBulletHole(Scene& scene, Object* parent) {
    Object& root = scene.createObject("BulletHole", parent);
    // None of the particle systems below asks to be destroyed when finished, because the mark has
    // to outlive the dust. Every hole carries the same group name for KeepNewest, so holes are not
    // handled together with other objects.
    root.addComponent<KeepNewest>().group = "BulletHole";
    // The mark: a quad turned so its face looks along +z (away from the surface), a hair off it.
    Object& mark = scene.createObject("Mark", &root);
    // The small gap keeps the mark from sharing the wall's exact depth, where the two would
    // flicker through each other.
    mark.setLocalPosition({0.0f, 0.0f, 0.004f});
    mark.setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    MeshRenderer& r = mark.addComponent<MeshRenderer>();
    // The quad and both materials are made on the first call and shared by all holes, so a change
    // to either material shows on every mark already in the scene.
    static const MeshPtr quad = makeQuad(Vec2(0.4f));
    static const MaterialPtr material = [] {
        MaterialPtr m = makeTexturedMaterial(holeTexture(), Vec4(1.0f), true, BlendMode::Alpha);
        m->decal = true;
        m->castShadows = false;
        m->name = "BulletHole";
        return m;
    }();
    r.mesh = quad;
    r.sharedMaterial = material;
    r.castShadows = false;
    // Cloned from the wall material, so the decal, blend and shadow settings carry over and only
    // the picture and name differ. It must stay below `material`, which has to exist before it can
    // be cloned.
    static const MaterialPtr onFloor = [] {
        MaterialPtr m = material->clone();
        m->mainTexture = floorHoleTexture();
        m->name = "BulletHoleFloor";
        return m;
    }();
    // The renderer starts out with the wall picture; the floor version is handed to HoleMark as
    // the alternative.
    mark.addComponent<HoleMark>().floorMaterial = onFloor;

    // The hot metal's glow as it strikes, gone in a moment.
    addSpray(scene.createObject("Embers", &root), {.duration = 0.1f,
                                                   .burst = 1,
                                                   .startLifetime = {0.22f, 0.22f},
                                                   .startSpeed = {0.0f, 0.0f},
                                                   .startSize = {0.2f, 0.2f},
                                                   .startColor = {1.0f, 0.6f, 0.25f, 0.9f},
                                                   .colorOverLifetimeEnd = {1.0f, 0.3f, 0.05f, 0.0f},
                                                   .sizeOverLifetimeEnd = 0.5f,
                                                   .cameraOffset = 0.05f});
    // Playing on awake is Spray's default, so the chips fly as soon as the hole is copied. Alpha
    // blending lets the darker ones show against a bright wall.
    addSpray(scene.createObject("Chips", &root), {.duration = 0.1f,
                                                  .burst = 6,
                                                  .startLifetime = {0.25f, 0.45f},
                                                  .startSpeed = {2.0f, 4.0f},
                                                  .startSize = {0.025f, 0.04f},
                                                  .startColor = {0.8f, 0.76f, 0.68f, 1.0f},
                                                  .startColorAlt = {0.5f, 0.47f, 0.42f, 1.0f},
                                                  .coneAngle = 40.0f,
                                                  .gravity = 1.0f,
                                                  .stretch = 0.012f,
                                                  .blend = BlendMode::Alpha});

    Object& dust = buildSmoke(scene, &root, "Dust", 6, 0.16f, 0.9f, 0.5f);
    // buildSmoke has just added the particle system to this object, so the pointer is not null.
    ParticleSystem* puff = dust.getComponent<ParticleSystem>();
    // buildSmoke leaves this off; without it the dust of a copied hole would wait for a play()
    // call.
    puff->playOnAwake = true;
    puff->startSpeed = {0.5f, 1.4f};
    // These replace both start colours including alpha, so the opacity passed to buildSmoke above
    // no longer counts. Change it here.
    puff->startColor = {0.72f, 0.68f, 0.6f, 0.5f};
    puff->startColorAlt = {0.55f, 0.52f, 0.46f, 0.5f};
    puff->cameraOffset = 0.1f;
    // A thin wisp rises from the fresh hole for a second, so it is seen from any side.
    Object& wisp = buildSmoke(scene, &root, "Wisp", 0, 0.07f, 1.1f, 0.22f);
    ParticleSystem* w = wisp.getComponent<ParticleSystem>();
    w->playOnAwake = true;
    // Drops the empty burst left by the count of zero and switches to a steady stream: 6 particles
    // a second for 1.2 seconds, about 7 in all.
    w->bursts.clear();
    w->duration = 1.2f;
    w->emissionRate = 6.0f;
    w->startSpeed = {0.05f, 0.15f};
    w->coneAngle = 15.0f;
    // Half the lift of ordinary smoke and a much narrower cone keep the wisp a thin thread.
    w->gravity = -0.015f;
    w->cameraOffset = 0.05f;
    return root;
}

// A single system on the root that plays as it is copied and then removes the object. The wide
// cone, high speeds and strong gravity make the sparks spray out and curve down.
Object& buildTargetSpark(Scene& scene, Object* parent) {
    Object& root = scene.createObject("TargetSpark", parent);
    addSpray(root, {.destroyWhenFinished = true,
                    .duration = 0.1f,
                    .burst = 18,
                    .startLifetime = {0.15f, 0.45f},
                    .startSpeed = {3.0f, 8.0f},
                    .startSize = {0.025f, 0.05f},
                    .startColor = {1.0f, 0.95f, 0.6f, 1.0f},
                    .startColorAlt = {1.0f, 0.6f, 0.15f, 1.0f},
                    .colorOverLifetimeEnd = {1.0f, 0.3f, 0.05f, 0.0f},
                    .coneAngle = 60.0f,
                    .gravity = 1.2f,
                    .stretch = 0.025f});
    return root;
}

}  // namespace content
