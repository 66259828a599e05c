#include "content/effect_presets.h"

#include <cmath>

#include "platform/core/keep_newest.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace content {

using namespace platform;

namespace {

// Shared pictures: every copy of an effect uses the same texture.
const TexturePtr& smokeTexture() {
    static const TexturePtr texture = [] {
        TexturePtr soft = makeRadialTexture(64, 0.0f);
        TexturePtr noise = makeNoiseTexture(64, 6, 11);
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
        // A star-shaped flash: a hot core with four short spikes.
        auto image = makeRadialTexture(64, 0.2f);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float spike = std::max(0.0f, 1.0f - std::abs(dx) * 9.0f) * (1.0f - std::abs(dy)) +
                                    std::max(0.0f, 1.0f - std::abs(dy) * 9.0f) * (1.0f - std::abs(dx));
                uint8_t& a = image->rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3];
                a = static_cast<uint8_t>(std::min(255.0f, a + spike * 200.0f));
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
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // A black core, a dark scorched ring, cracks fading out.
                float a = 0.0f, shade = 0.0f;
                if (d < 0.28f) {
                    a = 1.0f;
                    shade = 0.02f;
                } else if (d < 0.75f) {
                    const float angle = std::atan2(dy, dx);
                    const float crack = std::pow(std::abs(std::sin(angle * 5.0f + 1.3f)), 12.0f);
                    a = (1.0f - (d - 0.28f) / 0.47f) * (0.55f + 0.45f * crack);
                    shade = 0.12f;
                }
                uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
                p[0] = p[1] = p[2] = static_cast<uint8_t>(shade * 255.0f);
                p[3] = static_cast<uint8_t>(clamp01(a) * 255.0f);
            }
        }
        return image;
    }();
    return texture;
}

ParticleSystem& addSystem(Object& object) {
    ParticleSystem& p = object.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    return p;
}

}  // namespace

Object& buildMuzzleFlash(Scene& scene, Object* parent) {
    Object& root = scene.createObject("MuzzleFlash", parent);
    ParticleSystem& flash = addSystem(root);
    flash.duration = 0.08f;
    flash.bursts = {{0.0f, 3}};
    flash.startLifetime = {0.05f, 0.07f};
    flash.startSpeed = {0.2f, 0.6f};
    flash.startSize = {0.35f, 0.5f};
    flash.startColor = {1.0f, 0.85f, 0.45f, 1.0f};
    flash.startColorAlt = {1.0f, 0.6f, 0.2f, 1.0f};
    flash.colorOverLifetimeEnd = {1.0f, 0.4f, 0.1f, 0.0f};
    flash.sizeOverLifetimeEnd = 1.4f;
    flash.coneAngle = 5.0f;
    flash.texture = flashTexture();
    flash.space = ParticleSpace::Local;

    Object& sparks = scene.createObject("Sparks", &root);
    ParticleSystem& s = addSystem(sparks);
    s.duration = 0.1f;
    s.bursts = {{0.0f, 8}};
    s.startLifetime = {0.06f, 0.14f};
    s.startSpeed = {6.0f, 11.0f};
    s.startSize = {0.03f, 0.05f};
    s.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    s.colorOverLifetimeEnd = {1.0f, 0.5f, 0.1f, 0.0f};
    s.coneAngle = 18.0f;
    s.stretch = 0.02f;
    return root;
}

Object& buildEjectedCartridge(Scene& scene, Object* parent) {
    Object& root = scene.createObject("Cartridge", parent);
    ParticleSystem& p = addSystem(root);
    p.duration = 0.1f;
    p.bursts = {{0.0f, 1}};
    p.startLifetime = {0.7f, 0.8f};
    p.startSpeed = {2.2f, 3.0f};
    p.startSize = {0.05f, 0.05f};
    p.startColor = {0.95f, 0.72f, 0.28f, 1.0f};
    p.colorOverLifetimeStart = Vec4(1.0f);
    p.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.6f};
    p.coneAngle = 12.0f;
    p.gravity = 1.0f;
    p.blend = BlendMode::Alpha;
    p.stretch = 0.012f;
    p.texture = makeRadialTexture(16, 0.9f);
    return root;
}

namespace {

Object& buildSmoke(Scene& scene, Object* parent, const char* name, int count, float size, float lifetime, float alpha) {
    Object& root = scene.createObject(name, parent);
    ParticleSystem& p = addSystem(root);
    p.duration = 0.2f;
    p.bursts = {{0.0f, count}};
    p.startLifetime = {lifetime * 0.7f, lifetime};
    p.startSpeed = {0.15f, 0.5f};
    p.startSize = {size * 0.7f, size};
    p.startColor = {0.75f, 0.75f, 0.78f, alpha};
    p.startColorAlt = {0.55f, 0.55f, 0.6f, alpha};
    p.colorOverLifetimeStart = Vec4(1.0f);
    p.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    p.sizeOverLifetimeEnd = 2.2f;
    p.coneAngle = 35.0f;
    p.gravity = -0.03f;  // warm smoke rises a little
    p.drag = 1.5f;
    p.blend = BlendMode::Alpha;
    p.texture = smokeTexture();
    return root;
}

}  // namespace

Object& buildBarrelSmoke(Scene& scene, Object* parent) {
    return buildSmoke(scene, parent, "SmokeEffectBarrel", 6, 0.16f, 1.3f, 0.35f);
}

Object& buildCartridgeSmoke(Scene& scene, Object* parent) {
    return buildSmoke(scene, parent, "SmokeEffectCartridge", 4, 0.08f, 0.9f, 0.3f);
}

Object& buildSmokePuff(Scene& scene, Object* parent) { return buildSmoke(scene, parent, "SmokeBlast", 5, 0.06f, 0.6f, 0.45f); }

Object& buildPinkMist(Scene& scene, Object* parent) {
    Object& root = scene.createObject("PinkMist", parent);
    ParticleSystem& mist = root.addComponent<ParticleSystem>();
    mist.playOnAwake = true;
    mist.destroyWhenFinished = true;
    mist.duration = 0.2f;
    mist.bursts = {{0.0f, 14}};
    mist.startLifetime = {0.4f, 0.8f};
    mist.startSpeed = {0.6f, 2.2f};
    mist.startSize = {0.12f, 0.28f};
    mist.startColor = {0.95f, 0.35f, 0.45f, 0.8f};
    mist.startColorAlt = {0.7f, 0.05f, 0.1f, 0.9f};
    mist.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    mist.sizeOverLifetimeEnd = 2.5f;
    mist.coneAngle = 40.0f;
    mist.drag = 3.0f;
    mist.gravity = 0.1f;
    mist.blend = BlendMode::Alpha;
    mist.texture = smokeTexture();

    Object& drops = scene.createObject("Droplets", &root);
    ParticleSystem& d = drops.addComponent<ParticleSystem>();
    d.playOnAwake = true;
    d.destroyWhenFinished = true;
    d.duration = 0.1f;
    d.bursts = {{0.0f, 12}};
    d.startLifetime = {0.3f, 0.6f};
    d.startSpeed = {2.0f, 4.5f};
    d.startSize = {0.03f, 0.06f};
    d.startColor = {0.6f, 0.0f, 0.05f, 1.0f};
    d.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.3f};
    d.coneAngle = 30.0f;
    d.gravity = 1.0f;
    d.blend = BlendMode::Alpha;
    d.stretch = 0.02f;
    return root;
}

Object& buildBulletHole(Scene& scene, Object* parent) {
    Object& root = scene.createObject("BulletHole", parent);
    root.addComponent<KeepNewest>().group = "BulletHole";
    // The mark: a quad turned so its face looks along +z (away from the surface), a hair off it.
    Object& mark = scene.createObject("Mark", &root);
    mark.setLocalPosition({0.0f, 0.0f, 0.004f});
    mark.setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    MeshRenderer& r = mark.addComponent<MeshRenderer>();
    static const MeshPtr quad = makeQuad(Vec2(0.16f));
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

    Object& dust = buildSmoke(scene, &root, "Dust", 5, 0.1f, 0.7f, 0.4f);
    ParticleSystem* puff = dust.getComponent<ParticleSystem>();
    puff->playOnAwake = true;
    puff->startSpeed = {0.5f, 1.4f};
    puff->startColor = {0.7f, 0.65f, 0.55f, 0.45f};
    puff->startColorAlt = {0.5f, 0.48f, 0.42f, 0.45f};
    return root;
}

Object& buildTargetSpark(Scene& scene, Object* parent) {
    Object& root = scene.createObject("TargetSpark", parent);
    ParticleSystem& s = root.addComponent<ParticleSystem>();
    s.playOnAwake = true;
    s.destroyWhenFinished = true;
    s.duration = 0.1f;
    s.bursts = {{0.0f, 18}};
    s.startLifetime = {0.15f, 0.45f};
    s.startSpeed = {3.0f, 8.0f};
    s.startSize = {0.025f, 0.05f};
    s.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    s.startColorAlt = {1.0f, 0.6f, 0.15f, 1.0f};
    s.colorOverLifetimeEnd = {1.0f, 0.3f, 0.05f, 0.0f};
    s.coneAngle = 60.0f;
    s.gravity = 1.2f;
    s.stretch = 0.025f;
    return root;
}

}  // namespace content
