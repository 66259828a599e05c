/*
 * Gives the player's controls what a shot needs to be seen and heard: an audio source on the
 * player, impact effects built under a template object, and the particle systems found on the
 * pistol's effect objects. The pistol's pointers are read once, so it has to be built first; one
 * built without effects yields null for its four particle fields.
 */
#include "content/shooting_gear.h"

#include "content/effect_presets.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "player/MecaGunScript.h"
#include "player/Player1Controls.h"

namespace content {

using platform::Object;

namespace {

platform::ParticleSystem* particlesOf(Object* o) { return o != nullptr ? o->getComponent<platform::ParticleSystem>() : nullptr; }

}  // namespace

void attachShootingGear(player::Player1Controls& controls, const Hitman& hitman) {
    Object& player = controls.object();
    platform::Scene& scene = player.scene();
    if (player.getComponent<platform::AudioSource>() == nullptr) player.addComponent<platform::AudioSource>();

    // Copied at hit points, they play as they are copied; kept under an inactive root.
    Object& effects = scene.createTemplate("HitmanImpactEffects");
    controls.bullethole = buildBulletHole(scene, &effects);
    controls.PinkMist = buildPinkMist(scene, &effects);
    controls.TargetSpark = buildTargetSpark(scene, &effects);

    const Pistol& pistol = hitman.pistol;
    controls.muzzle = particlesOf(pistol.muzzle);
    controls.Cartridge = particlesOf(pistol.cartridge);
    controls.SmokeEffectBarrel = particlesOf(pistol.smokeBarrel);
    controls.SmokeEffectCartridge = particlesOf(pistol.smokeCartridge);
    // The player's source is added only if absent, but each call adds a source and script to the
    // gun.
    if (Object* gun = pistol.gun) {
        gun->addComponent<platform::AudioSource>();
        auto& sounds = gun->addComponent<player::MecaGunScript>();
        sounds.Player1 = player;
    }
}

}  // namespace content
