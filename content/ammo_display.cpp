/*
 * Assembles the row of 3D cartridges as a root object with one child per cartridge, each holding a
 * shell, a bullet and a smoke puff. The parts are made first, then handed to that cartridge's
 * AmmoBulletAnimation, and the row's AmmoAnimationArray collects these in index order.
 * AmmoRefillReset points at that display, while HudModelAnchor receives the camera and the HUD
 * node.
 */
#include "content/ammo_display.h"

#include "content/effect_presets.h"
#include "hud/AmmoAnimationArray.h"
#include "hud/AmmoBulletAnimation.h"
#include "hud/AmmoRefillReset.h"
#include "hud/HudModelAnchor.h"
#include "match/physics_layers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "player/Player1Controls.h"

namespace content {

using platform::Object;
using platform::Vec3;
using platform::Vec4;

namespace {

// A cartridge in world units: the row's height is what the HUD node's height stands for.
constexpr float kShellRadius = 0.017f;
constexpr float kShellHeight = 0.1f;
constexpr float kBulletRadius = 0.0155f;
constexpr float kBulletHeight = 0.05f;
// Must exceed the widest part, the shell's rim, at 2 * 0.017 * 1.12 = 0.038; this leaves a gap of
// about 0.01.
constexpr float kSpacing = 0.048f;
constexpr float kRowHeight = 0.19f;  // the node's height, with a margin above the bullets
constexpr int kCartridges = hud::AmmoAnimationArray::kFullRow;

platform::MaterialPtr glowingMetal(const Vec4& colour, platform::BlendMode blend) {
    // Lit so the round shapes read, glowing a little so the night level does not swallow them.
    platform::MaterialPtr m = platform::makeMaterial(colour, true, blend);
    m->emission = 0.45f;
    m->castShadows = false;
    return m;
}

void addMesh(Object& o, platform::MeshPtr mesh, platform::MaterialPtr material, const Vec3& offset = Vec3(0.0f)) {
    // With no offset the renderer goes on the object itself. Otherwise it goes on a child, which
    // keeps its place relative to the object when that moves: the shell's rim follows the shell
    // this way.
    Object& part = offset == Vec3(0.0f) ? o : o.scene().createObject(o.name() + "Mesh", &o);
    if (&part != &o) part.setLocalPosition(offset);
    auto& renderer = part.addComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::move(material);
    renderer.castShadows = false;
}

// A half of the cartridge with its own body, standing still until it fires.
platform::Rigidbody& half(Object& o, const Vec3& box) {
    o.setLayer(match::kLayerHudModels);
    o.addComponent<platform::BoxCollider>(box);
    auto& body = o.addComponent<platform::Rigidbody>();
    body.setMass(0.01f);
    body.setKinematic(true);
    return body;
}

hud::AmmoBulletAnimation& cartridge(platform::Scene& scene, Object& row, int index, Object& player,
                                    const platform::MaterialPtr& brass, const platform::MaterialPtr& copper) {
    Object& c = scene.createObject("Cartridge" + std::to_string(index), &row);
    // Centres the row on x = 0. With eight cartridges, index 0 stands at -3.5 * 0.048 = -0.168 and
    // index 7 at 0.168.
    const float x = (float(index) - float(kCartridges - 1) * 0.5f) * kSpacing;
    // The cartridge's origin is its base, at the bottom of the row. Above it the shell spans 0 to
    // 0.1 and the bullet 0.1 to 0.15, so each part is raised by half its own height.
    c.setLocalPosition({x, -kRowHeight * 0.5f, 0.0f});

    Object& shell = scene.createObject("Shell", &c);
    shell.setLocalPosition({0.0f, kShellHeight * 0.5f, 0.0f});
    addMesh(shell, platform::makeCylinder(kShellRadius, kShellHeight, 12, platform::Shading::Smooth), brass);
    // The rim is 0.008 thick and centred 0.046 below the shell's middle, so its underside is flush
    // with the shell's base at -0.05.
    addMesh(shell, platform::makeCylinder(kShellRadius * 1.12f, kShellHeight * 0.08f, 12), brass,
            {0.0f, -kShellHeight * 0.46f, 0.0f});
    half(shell, {kShellRadius * 2.0f, kShellHeight, kShellRadius * 2.0f});

    Object& bullet = scene.createObject("Bullet", &c);
    bullet.setLocalPosition({0.0f, kShellHeight + kBulletHeight * 0.5f, 0.0f});
    auto copperOfItsOwn = copper->clone();  // each bullet fades alone
    addMesh(bullet, platform::makeFrustum(kBulletRadius, kBulletRadius * 0.35f, kBulletHeight, 12), copperOfItsOwn);
    half(bullet, {kBulletRadius * 2.0f, kBulletHeight, kBulletRadius * 2.0f});

    Object& puff = buildSmokePuff(scene, &c);
    puff.setLocalPosition({0.0f, kShellHeight, 0.0f});
    puff.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the puff rises with the bullet

    auto& animation = c.addComponent<hud::AmmoBulletAnimation>();
    animation.PlayerGO = player;
    animation.bullet = bullet;
    animation.shell = shell;
    // Must be the same clone the bullet's mesh was given; a change to any other material would not
    // show on this bullet.
    animation.bulletMaterial = copperOfItsOwn;
    animation.smokeBlast = puff.getComponent<platform::ParticleSystem>();
    return animation;
}

}  // namespace

Object& buildAmmoDisplay(platform::Scene& scene, const AmmoDisplayNodes& nodes, Object& player, Object& camera) {
    Object& row = scene.createObject("AmmoDisplay");
    auto& anchor = row.addComponent<hud::HudModelAnchor>();
    anchor.camera = camera.getComponent<platform::Camera>();
    anchor.node = nodes.cartridges;
    anchor.modelHeight = kRowHeight;

    const platform::MaterialPtr brass = glowingMetal({0.86f, 0.64f, 0.26f, 1.0f}, platform::BlendMode::Opaque);
    // Alpha blending is what lets the bullets fade; the brass shells stay opaque and share one
    // material.
    const platform::MaterialPtr copper = glowingMetal({0.78f, 0.42f, 0.22f, 1.0f}, platform::BlendMode::Alpha);

    // The reset watch goes first, so a reload and a shot in one pull stand the row up before the
    // shot fires its cartridge.
    auto& refill = row.addComponent<hud::AmmoRefillReset>();
    auto& display = row.addComponent<hud::AmmoAnimationArray>();
    display.player = player;
    display.mainCamera = camera;
    for (int i = 0; i < kCartridges; ++i) display.bullet.emplace_back(&cartridge(scene, row, i, player, brass, copper));
    display.magazines = {nodes.magazine1, nodes.magazine2};
    refill.player = player.getComponent<player::Player1Controls>();
    // Wired last because it needs the finished display; the order of the two components was
    // already set by the addComponent calls.
    refill.display = display;
    return row;
}

}  // namespace content
