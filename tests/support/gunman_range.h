#pragma once
// The gunmen's range the game's tests and benchmarks share: a floor on layer 10, the real hitman
// at x = 0 (held in place), a director that places no one by itself, and the real gunman
// template with its behaviour.
#include <cstdint>
#include <functional>

#include "content/character_layers.h"
#include "content/gunman.h"
#include "content/gunman_behaviour.h"
#include "content/hitman.h"
#include "content/shooting_gear.h"
#include "enemy/EnemyControls.h"
#include "match/MasterScript.h"
#include "match/physics_layers.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"

namespace test_support {

struct RangeOptions {
    bool shootingGear = false;  // the hitman's gun sounds and effects, for the tests of his shots
    bool godMode = false;       // the hitman takes no damage
    bool gunAim = false;        // the hitman's shots leave from his pistol's aim point
    int openingFrames = 1;      // frames run once the range is built (the director's and the hitman's set-up)
    // Runs on the hitman's controls after his gear, before the director is built (a test's own
    // objects around him).
    std::function<void(platform::Scene&, player::Player1Controls&)> aroundHitman = {};
};

struct GunmanRange {
    platform::Harness harness;
    match::MasterScript* master = nullptr;
    player::Player1Controls* player = nullptr;
    platform::Object* hitman = nullptr;
    content::Gunman gunman;

    explicit GunmanRange(const RangeOptions& options) {
        platform::setLogToStderr(false);
        harness.buildScene([this, &options](platform::Scene& scene) { build(scene, options); }, "Range");
        master = harness.find<match::MasterScript>();
        player = harness.find<player::Player1Controls>();
        harness.step(uint64_t(options.openingFrames));
    }

    // A copy of the gunman at x, facing the hitman, with `flags` set before its first frame.
    enemy::EnemyControls& place(float x, const std::function<void(enemy::EnemyControls&)>& flags = {}) {
        platform::Object& copy =
            harness.scene().instantiate(*gunman.enemy, platform::Vec3(x, 0.0f, 0.0f), platform::eulerToQuat({0.0f, 90.0f, 0.0f}));
        auto& controls = *copy.getComponent<enemy::EnemyControls>();
        if (flags) flags(controls);
        return controls;
    }

private:
    void build(platform::Scene& scene, const RangeOptions& options) {
        using namespace platform;
        content::nameLayers();
        content::configureCharacterCollisions(*scene.engine().service<PhysicsWorld>());
        Object& floor = scene.createObject("Floor");
        floor.setTag("Floor");
        floor.setLayer(match::kLayerLevel);
        floor.setPosition(Vec3(0.0f, -0.5f, 0.0f));
        floor.addComponent<BoxCollider>(Vec3(200.0f, 1.0f, 10.0f));

        content::Hitman h = content::buildHitman(scene, Vec3(0.0f));
        hitman = h.player;
        hitman->getComponent<Rigidbody>()->setKinematic(true);
        auto& controls = hitman->addComponent<player::Player1Controls>();
        controls.player1chest = h.skeleton.chest;
        if (options.godMode) controls.GodMode = true;
        if (options.gunAim) controls.GunAim = h.pistol.gunAim;
        if (options.shootingGear) content::attachShootingGear(controls, h);
        if (options.aroundHitman) options.aroundHitman(scene, controls);

        Object& director = scene.createObject("MasterScript");
        director.setTag("MasterScript");
        auto& m = director.addComponent<match::MasterScript>();
        m.Player1 = *hitman;
        m.DEV_spawn_Enabled = false;
        controls.MScript = director;

        gunman = content::buildGunmanTemplate(scene);
        content::attachGunmanBehaviour(*gunman.enemy, gunman);
    }
};

}  // namespace test_support
