/*
 * Builds the level's laser sight, practice targets and ceiling fans from generated shapes and
 * textures. The sight, its red dot and the target's hit effect are handed to the player's
 * controls; the fans depend on nothing but the scene. buildLaserSight reads controls.GunAim, so
 * that has to be set first for the beam to hang on the gun.
 */
#include "content/level_props.h"

#include <cmath>
#include <string>

#include "content/effect_presets.h"
#include "hud/ClingSounds.h"
#include "hud/FadeOutAndDestroy.h"
#include "hud/LaserLineScript.h"
#include "hud/Rotate.h"
#include "match/physics_layers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "player/Player1Controls.h"

namespace content {

using platform::Object;
using platform::Scene;
using platform::Vec3;
using platform::Vec4;

namespace {

// Frame 0 is the switching-on frame and frames 1 to 8 are the running pulses. The pulse step in
// laserFrames divides by 8 for that reason, so the two numbers have to change together.
constexpr int kLaserFrames = 9;
// Below the HUD's top panels, above every line between the hitman and a gunman.
constexpr float kTargetHeight = 5.9f;

// The laser's frames: a hot core with soft edges and bright pulses running along the beam. The
// first frame is the sight switching on, dimmer and without pulses.
std::vector<platform::TexturePtr> laserFrames() {
    std::vector<platform::TexturePtr> frames;
    const int w = 64;
    const int h = 8;
    for (int k = 0; k < kLaserFrames; ++k) {
        auto image = std::make_shared<platform::ImageData>();
        image->width = w;
        image->height = h;
        image->rgba.assign(size_t(w * h * 4), 0);
        for (int y = 0; y < h; ++y) {
            // Distance from the beam's centre line, measured at pixel centres: row 3 gives |0.875
            // - 1| = 0.125 and row 0 gives |0.125 - 1| = 0.875.
            const float across = std::fabs((float(y) + 0.5f) / float(h) * 2.0f - 1.0f);
            // The factor 1.15 brings the core to zero just inside the edge. Row 3 gets about 0.86,
            // while rows 0 and 7 get 1 - 1.006, clamped to 0, and are fully clear.
            const float core = platform::clamp01(1.0f - across * 1.15f);
            for (int x = 0; x < w; ++x) {
                // Two whole waves fit the width, so the picture's ends join. Each frame moves the
                // wave by an eighth, or 4 pixels; frame 8 stands at seven eighths, so going back
                // to frame 1 is one more equal step.
                const float phase = (float(x) / float(w) * 2.0f - float(k - 1) / 8.0f) * 2.0f * platform::kPi;
                // The running pulse swings between 0.44 and 1.0.
                const float pulse = k == 0 ? 0.55f : 0.72f + 0.28f * std::sin(phase);
                uint8_t* p = &image->rgba[size_t((y * w + x) * 4)];
                p[0] = 255;
                // Squaring the core makes green and blue fall off faster than alpha, which leaves
                // the edges red: a core of 0.5 at full pulse gives 63 here against an alpha of
                // 127.
                p[1] = uint8_t(255.0f * platform::clamp01(core * core * pulse));  // white-hot in the middle
                p[2] = p[1];
                p[3] = uint8_t(255.0f * platform::clamp01(core * pulse));
            }
        }
        frames.push_back(image);
    }
    return frames;
}

platform::MeshRenderer& mesh(Object& o, platform::MeshPtr shape, platform::MaterialPtr material) {
    auto& renderer = o.addComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(shape);
    renderer.sharedMaterial = std::move(material);
    return renderer;
}

}  // namespace

void buildLaserSight(Scene& scene, player::Player1Controls& controls) {
    // The beam is a child of this object and moves with it. The dot below is given no parent,
    // since it lies on whatever surface the beam meets.
    Object* muzzle = controls.GunAim.get();
    Object& sight = scene.createObject("LaserSight", muzzle);
    auto& line = sight.addComponent<platform::LineRenderer>();
    line.startWidth = 0.06f;
    line.endWidth = 0.05f;
    // One material serves both the line and the laser script's `mat`, so what the script changes
    // on it shows in the beam.
    auto material = platform::makeMaterial(Vec4(1.0f, 0.12f, 0.08f, 0.9f), false, platform::BlendMode::Additive);
    line.material = material;
    line.setEnabled(false);

    // The dot faces out of the surface it lies on; its glow sits a hair in front of it.
    Object& dot = scene.createObject("RedDot");
    Object& glow = scene.createObject("Glow", &dot);
    glow.setLocalPosition({0.0f, 0.0f, 0.02f});
    auto& sprite = glow.addComponent<platform::SpriteRenderer>();
    sprite.sprite = platform::makeRadialTexture(32, 0.6f);
    sprite.color = Vec4(1.0f, 0.15f, 0.1f, 1.0f);
    sprite.size = platform::Vec2(0.16f);
    sprite.blend = platform::BlendMode::Additive;
    dot.setActive(false);

    auto& laser = sight.addComponent<hud::LaserLineScript>();
    laser.player = controls;
    laser.laserSprites = laserFrames();
    laser.mat = material;
    laser.animationSpeed = 0.04f;
    laser.lineRenderer = line;
    controls.laser = laser;
    controls.redDot = dot;
}

void buildPracticeTargets(Scene& scene, player::Player1Controls& controls) {
    Object& targets = scene.createObject("PracticeTargets");
    targets.addComponent<platform::AudioSource>();
    auto& cling = targets.addComponent<hud::ClingSounds>();
    cling.PS1 = controls.object();

    const auto steel = platform::makeMaterial(Vec4(0.62f, 0.64f, 0.66f, 1.0f));
    const auto paint = platform::makeMaterial(Vec4(0.8f, 0.12f, 0.1f, 1.0f));
    const auto chain = platform::makeMaterial(Vec4(0.2f, 0.2f, 0.22f, 1.0f));
    const float ceiling = 10.0f;
    for (const float x : {-4.5f, 6.0f}) {
        Object& plate = scene.createObject("Target", &targets);
        plate.setPosition({x, kTargetHeight, 0.0f});
        // Tag and layer go on the plate because the collider is there; the disc, bull and chains
        // are separate children that only carry meshes.
        plate.setTag("Target");
        plate.setLayer(match::kLayerLevel);
        // A disc facing the camera; the collider stands a little proud of the face, so the
        // scuffs a shot leaves are seen on it.
        Object& disc = scene.createObject("Disc", &plate);
        disc.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        mesh(disc, platform::makeCylinder(0.45f, 0.05f, 20), steel);
        Object& bull = scene.createObject("Bull", &plate);
        // The disc is 0.05 thick, so its face is at z = -0.025. The bull spans -0.036 to -0.024:
        // it stands out from the face and leaves no gap behind it.
        bull.setLocalPosition({0.0f, 0.0f, -0.03f});
        bull.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        mesh(bull, platform::makeCylinder(0.16f, 0.012f, 16), paint);
        // The width is twice the disc's radius. The depth puts the front at z = -0.06, ahead of
        // the bull's -0.036.
        plate.addComponent<platform::BoxCollider>(Vec3(0.9f, 0.9f, 0.12f));
        for (const float side : {-0.3f, 0.3f}) {
            Object& link = scene.createObject("Chain", &plate);
            // The ceiling's height seen from the plate: 10 - 5.9 = 4.1. The chain is 3.8 long and
            // centred at 2.2, so it runs from 0.3, just inside the disc's rim, up to 4.1.
            const float top = ceiling - kTargetHeight;
            link.setLocalPosition({side, (top + 0.3f) * 0.5f, 0.0f});
            mesh(link, platform::makeBox({0.03f, top - 0.3f, 0.03f}), chain);
        }
    }

    // A hit on a plate: the spark, and a dark scuff that fades and takes the spark's copy with it.
    Object& effects = scene.createTemplate("TargetHitEffects");
    Object& hit = scene.createObject("TargetSpark", &effects);
    auto& scuff = hit.addComponent<platform::SpriteRenderer>();
    scuff.sprite = platform::makeRadialTexture(32, 0.3f);
    scuff.color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    scuff.size = platform::Vec2(0.14f);
    hit.addComponent<hud::FadeOutAndDestroy>();
    buildTargetSpark(scene, &hit);
    // The controls get the inner object, which holds the scuff, the fade and the spark together,
    // not the template around it.
    controls.TargetSpark = hit;
}

void buildCeilingFans(Scene& scene) {
    Object& fans = scene.createObject("CeilingFans");
    const auto body = platform::makeMaterial(Vec4(0.14f, 0.13f, 0.12f, 1.0f));
    const auto wood = platform::makeMaterial(Vec4(0.36f, 0.24f, 0.14f, 1.0f));
    for (int i = -2; i <= 1; ++i) {
        // Gives x = -13.5, -4.5, 4.5 and 13.5: four fans 9 apart, even about the middle.
        const float x = float(i) * 9.0f + 4.5f;
        Object& rod = scene.createObject("FanRod", &fans);
        // With a length of 1.9 the rod reaches from 8.1, the hub's centre, to 10, the height the
        // targets' chains hang from.
        rod.setPosition({x, 9.05f, 0.8f});
        mesh(rod, platform::makeBox({0.05f, 1.9f, 0.05f}), body);
        Object& fan = scene.createObject("Fan", &fans);
        fan.setPosition({x, 8.1f, 0.8f});
        // Turns of -46, -23, 0 and 23 degrees keep the four fans from standing alike; with blades
        // every 90 degrees, no two of these match.
        fan.setEulerAngles({0.0f, float(i) * 23.0f, 0.0f});
        mesh(fan, platform::makeCylinder(0.16f, 0.14f, 12), body);
        for (int blade = 0; blade < 4; ++blade) {
            // An empty arm at the hub's centre. Turning the arm swings its offset board around the
            // hub, and the board keeps its own 8 degree tilt. The board runs from 0.145 to 1.095,
            // so its inner end is hidden in the hub of radius 0.16.
            Object& b = scene.createObject("Blade", &fan);
            b.setLocalEulerAngles({0.0f, float(blade) * 90.0f, 0.0f});
            Object& board = scene.createObject("Board", &b);
            board.setLocalPosition({0.62f, 0.0f, 0.0f});
            board.setLocalEulerAngles({8.0f, 0.0f, 0.0f});
            mesh(board, platform::makeBox({0.95f, 0.02f, 0.2f}), wood);
        }
        // Goes on the fan, whose children are the blades; the rod is a sibling and stays still.
        fan.addComponent<hud::Rotate>();
    }
}

}  // namespace content
