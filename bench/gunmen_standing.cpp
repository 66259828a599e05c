// Gunmen standing at their near and far distances on both sides of the hitman, aiming and firing
// at him, after 60 s of play: the whole frame but drawing (updates, ready delays and other
// sequences, physics, animation). The stop checks start two ready delays per standing gunman
// every frame; the counter `live_sequences` shows that they end by themselves instead of piling
// up. Two cases: 4 gunmen, the most the four bottom slots let stand at once, and all 61 of
// wave 30 at once, packed body against body within 7 units of the hitman (a worst case the wave
// cycle never reaches). Target for a wave-30 frame: at most 2 ms on one core.
#include <benchmark/benchmark.h>

#include "content/character_layers.h"
#include "content/gunman.h"
#include "content/hitman.h"
#include "enemy/EnemyControls.h"
#include "content/gunman_behaviour.h"
#include "match/MasterScript.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/harness.h"
#include "player/Player1Controls.h"

using namespace platform;

namespace {

void buildRange(Scene& scene, Object*& gunmanTemplate) {
    content::nameCharacterLayers();
    content::configureCharacterCollisions(*scene.engine().service<PhysicsWorld>());
    Object& floor = scene.createObject("Floor");
    floor.setTag("Floor");
    floor.setLayer(10);
    floor.setPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.addComponent<BoxCollider>(Vec3(200.0f, 1.0f, 10.0f));

    content::Hitman h = content::buildHitman(scene, Vec3(0.0f));
    h.player->getComponent<Rigidbody>()->setKinematic(true);
    auto& player = h.player->addComponent<player::Player1Controls>();
    player.player1chest = h.skeleton.chest;
    player.GodMode = true;

    Object& director = scene.createObject("MasterScript");
    director.setTag("MasterScript");
    auto& master = director.addComponent<match::MasterScript>();
    master.Player1 = *h.player;
    master.DEV_spawn_Enabled = false;
    player.MScript = director;

    content::Gunman g = content::buildGunmanTemplate(scene);
    content::attachGunmanBehaviour(*g.enemy, g);
    gunmanTemplate = g.enemy;
}

void BM_Wave30GunmenStandingAndFiring(benchmark::State& state) {
    setLogToStderr(false);
    Harness harness;
    Object* gunmanTemplate = nullptr;
    harness.buildScene([&](Scene& scene) { buildRange(scene, gunmanTemplate); }, "Range");
    harness.step();
    harness.find<match::MasterScript>()->WAVE_COUNT = 30;
    const int gunmen = int(state.range(0));
    for (int i = 0; i < gunmen; ++i) {
        const bool near = i % 2 == 0;
        const float side = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
        const float x = side * (near ? 1.5f + 1.9f * float(i % 7) / 7.0f : 4.0f + 2.9f * float(i % 11) / 11.0f);
        Object& copy = harness.scene().instantiate(*gunmanTemplate, Vec3(x, 0.0f, 0.0f), eulerToQuat({0.0f, 90.0f, 0.0f}));
        auto* c = copy.getComponent<enemy::EnemyControls>();
        (near ? c->shortDistanceFromPlayer : c->longDistanceFromPlayer) = true;
    }
    harness.step(3600);  // 60 s of standing and firing

    for (auto _ : state) harness.step();

    state.counters["live_sequences"] = double(harness.engine().scheduler().liveSequences());
    state.counters["player_hits"] = double(harness.find<match::MasterScript>()->PLAYER_GOT_HIT_AMOUNT);
}
BENCHMARK(BM_Wave30GunmenStandingAndFiring)->Unit(benchmark::kMillisecond)->Arg(4)->Arg(61)->Iterations(300);

}  // namespace
