#include "content/level_geometry.h"

#include "hud/LookAtCamera.h"
#include "match/physics_layers.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/effects.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace content {

using platform::BoxCollider;
using platform::MaterialPtr;
using platform::MeshRenderer;
using platform::Object;
using platform::Scene;
using platform::Vec3;
using platform::Vec4;

namespace {

Object& block(Scene& scene, Object& parent, const char* name, const Vec3& centre, const Vec3& size, const MaterialPtr& material,
              int layer = -1, const char* tag = nullptr) {
    Object& o = scene.createObject(name, &parent);
    o.setPosition(centre);
    auto& renderer = o.addComponent<MeshRenderer>();
    renderer.mesh = platform::makeBox(size);
    renderer.sharedMaterial = material;
    if (layer >= 0) {
        o.setLayer(layer);
        o.addComponent<BoxCollider>(size);
    }
    if (tag != nullptr) o.setTag(tag);
    return o;
}

const platform::TexturePtr& haloTexture() {
    static const platform::TexturePtr texture = platform::makeRadialTexture(64, 0.0f);
    return texture;
}

Object& lamp(Scene& scene, Object& parent, float x, float y, const MaterialPtr& shade, const MaterialPtr& bulb) {
    Object& o = scene.createObject("Lamp", &parent);
    o.setPosition({x, y, 0.6f});
    auto& cord = scene.createObject("Cord", &o).addComponent<MeshRenderer>();
    cord.mesh = platform::makeBox({0.04f, 1.2f, 0.04f});
    cord.sharedMaterial = shade;
    cord.object().setLocalPosition({0.0f, 0.8f, 0.0f});
    auto& hood = scene.createObject("Shade", &o).addComponent<MeshRenderer>();
    hood.mesh = platform::makeFrustum(0.45f, 0.12f, 0.35f, 10);
    hood.sharedMaterial = shade;
    auto& glow = scene.createObject("Bulb", &o).addComponent<MeshRenderer>();
    glow.mesh = platform::makeSphere(0.13f, 8, 6);
    glow.sharedMaterial = bulb;
    glow.castShadows = false;
    glow.object().setLocalPosition({0.0f, -0.15f, 0.0f});
    // A soft halo round the bulb, turned to the camera wherever it stands.
    Object& halo = scene.createObject("Halo", &o);
    halo.setLocalPosition({0.0f, -0.2f, 0.0f});
    auto& haze = halo.addComponent<platform::SpriteRenderer>();
    haze.sprite = haloTexture();
    haze.color = {1.0f, 0.75f, 0.45f, 0.35f};
    haze.size = {1.3f, 1.3f};
    haze.blend = platform::BlendMode::Additive;
    halo.addComponent<hud::LookAtCamera>();
    auto& light = scene.createObject("Light", &o).addComponent<platform::Light>();
    light.type = platform::LightType::Point;
    light.color = {1.0f, 0.72f, 0.42f};
    // It reaches the floor below, so each lamp leaves a warm pool there.
    light.intensity = 2.8f;
    light.range = 11.5f;
    light.object().setLocalPosition({0.0f, -0.4f, -0.6f});
    return o;
}

}  // namespace

LevelGeometry buildLevelGeometry(Scene& scene) {
    LevelGeometry result;
    Object& root = scene.createObject("Level");

    MaterialPtr floor = platform::makeMaterial({0.32f, 0.27f, 0.24f, 1.0f});
    MaterialPtr wall = platform::makeMaterial({0.16f, 0.17f, 0.21f, 1.0f});
    MaterialPtr trim = platform::makeMaterial({0.09f, 0.09f, 0.11f, 1.0f});
    MaterialPtr crate = platform::makeMaterial({0.45f, 0.33f, 0.2f, 1.0f});
    MaterialPtr steel = platform::makeMaterial({0.3f, 0.33f, 0.36f, 1.0f});
    // Glass onto the rainy night: the streaks and the city behind show through it.
    MaterialPtr night = platform::makeMaterial({0.08f, 0.14f, 0.26f, 0.35f}, false, platform::BlendMode::Alpha);
    MaterialPtr skyline = platform::makeMaterial({0.035f, 0.045f, 0.09f, 1.0f}, false);
    // The city's glow low over the street, behind the towers' lit windows.
    MaterialPtr cityGlow = platform::makeMaterial({0.2f, 0.12f, 0.22f, 1.0f}, false);
    MaterialPtr litWindow = platform::makeMaterial({0.95f, 0.78f, 0.45f, 1.0f}, false);
    litWindow->emission = 1.0f;
    MaterialPtr shade = platform::makeMaterial({0.12f, 0.12f, 0.12f, 1.0f});
    MaterialPtr bulb = platform::makeMaterial({1.0f, 0.85f, 0.55f, 1.0f}, false);
    bulb->emission = 1.0f;

    const float width = kLevelHalfWidth * 2.0f;
    // The floor: bullet holes take on "Floor"; the hitman's feet find the ground below it.
    block(scene, root, "Floor", {0.0f, -0.5f, -2.5f}, {width, 1.0f, 11.0f}, floor, match::kLayerLevel, "Floor");
    Object& ground = scene.createObject("Ground", &root);
    ground.setLayer(match::kLayerEnvironment);
    ground.setPosition({0.0f, -0.05f, 0.0f});
    ground.addComponent<BoxCollider>(Vec3(width, 0.1f, 6.0f));

    // The back wall with its windows onto the rainy night, and the ceiling.
    block(scene, root, "BackWallLow", {0.0f, 1.0f, 3.2f}, {width, 2.0f, 0.4f}, wall);
    block(scene, root, "BackWallHigh", {0.0f, 8.2f, 3.2f}, {width, 3.6f, 0.4f}, wall);
    // Solid for shots, so a pistol raised high (and the laser sight along it) meets it.
    block(scene, root, "Ceiling", {0.0f, 10.2f, 0.5f}, {width, 0.4f, 6.0f}, trim, match::kLayerLevel, "Platform");
    for (int i = -5; i <= 5; ++i) {
        const float x = float(i) * 6.2f;
        block(scene, root, "Pillar", {x - 3.1f, 4.2f, 3.2f}, {0.9f, 4.4f, 0.5f}, wall);
        block(scene, root, "Window", {x, 4.2f, 3.6f}, {5.3f, 4.4f, 0.1f}, night);
        block(scene, root, "Sill", {x, 2.05f, 3.05f}, {5.4f, 0.15f, 0.5f}, trim);
    }
    // Platforms and cover, solid for shots.
    block(scene, root, "Crates", {-9.5f, 0.6f, 1.2f}, {1.2f, 1.2f, 1.2f}, crate, match::kLayerLevel, "Platform");
    block(scene, root, "Crates", {-8.4f, 0.45f, 1.3f}, {0.9f, 0.9f, 0.9f}, crate, match::kLayerLevel, "Platform");
    block(scene, root, "Desk", {10.5f, 0.55f, 1.4f}, {2.6f, 0.12f, 1.0f}, steel, match::kLayerLevel, "Platform");
    block(scene, root, "Cabinet", {15.0f, 1.0f, 2.4f}, {1.0f, 2.0f, 0.8f}, steel, match::kLayerLevel, "Platform");
    block(scene, root, "Mezzanine", {-20.0f, 5.2f, 2.2f}, {9.0f, 0.3f, 1.6f}, steel, match::kLayerLevel, "Platform");
    block(scene, root, "Mezzanine", {21.0f, 5.2f, 2.2f}, {8.0f, 0.3f, 1.6f}, steel, match::kLayerLevel, "Platform");
    // The ends of the floor, so nothing leaves it.
    block(scene, root, "EndWall", {-kLevelHalfWidth - 0.5f, 5.0f, 0.0f}, {1.0f, 10.0f, 6.0f}, wall, match::kLayerLevel,
          "Platform");
    block(scene, root, "EndWall", {kLevelHalfWidth + 0.5f, 5.0f, 0.0f}, {1.0f, 10.0f, 6.0f}, wall, match::kLayerLevel,
          "Platform");

    for (int i = -3; i <= 3; ++i) lamp(scene, root, float(i) * 9.0f, 8.4f, shade, bulb);

    // The city across the street, dark towers with a few lit windows.
    block(scene, root, "Skyline", {0.0f, 5.0f, 16.0f}, {width + 40.0f, 20.0f, 0.5f}, skyline);
    block(scene, root, "CityGlow", {0.0f, 2.2f, 15.7f}, {width + 40.0f, 2.6f, 0.1f}, cityGlow);
    for (int i = 0; i < 90; ++i) {
        const float x = -52.0f + float((i * 37) % 104);
        const float y = 1.5f + float((i * 13) % 9) * 1.1f;
        block(scene, root, "CityLight", {x, y, 15.6f}, {0.6f, 0.8f, 0.1f}, litWindow);
    }

    // Cold moonlight through the windows; one of the two is on, as the shadows option says.
    Object& sun = scene.createObject("Sun", &root);
    sun.setEulerAngles({38.0f, -28.0f, 0.0f});
    auto& sunLight = sun.addComponent<platform::Light>();
    sunLight.type = platform::LightType::Directional;
    sunLight.color = {0.55f, 0.62f, 0.85f};
    sunLight.intensity = 0.7f;
    sunLight.castShadows = true;
    Object& fill = scene.createObject("FillLight", &root);
    fill.setEulerAngles({38.0f, -28.0f, 0.0f});
    auto& fillLight = fill.addComponent<platform::Light>();
    fillLight.type = platform::LightType::Directional;
    fillLight.color = {0.5f, 0.56f, 0.75f};
    fillLight.intensity = 0.6f;
    fill.setActive(false);
    result.sun = &sun;
    result.fill = &fill;

    // The room's own light: a dim sky, a warm bounce off the floor, a little haze, and the city's
    // cold glow from the windows outlining the figures.
    auto& lighting = root.addComponent<platform::SceneLighting>();
    lighting.ambientSky = {0.18f, 0.19f, 0.26f};
    lighting.ambientGround = {0.11f, 0.09f, 0.08f};
    lighting.fogColor = {0.04f, 0.045f, 0.08f};
    lighting.fogDensity = 0.006f;
    lighting.shadowDistance = 26.0f;
    lighting.rimColor = {0.6f, 0.72f, 1.0f};

    Object& rain = platform::buildRain(scene, {width + 20.0f, 14.0f, 4.0f}, &root);
    rain.setPosition({0.0f, 5.0f, 6.5f});
    result.rain = &rain;
    return result;
}

}  // namespace content
