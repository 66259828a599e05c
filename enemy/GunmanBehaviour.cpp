/*
 * Turns the built parts of a gunman into a working one: it registers the state behaviours, builds
 * the impact effects, adds the components and connects the controller to gun, particles and
 * effects. The components find each other through their own lookups, so only the controller is
 * wired by hand. The caller gets the controller back for further setup.
 */
#include "enemy/GunmanBehaviour.h"

#include "enemy/EnemyControls.h"
#include "enemy/EnemyMecaGunScript.h"
#include "enemy/EnemyMecanimScript.h"
#include "enemy/EnemyPhysicsScript.h"
#include "enemy/EnemyStateBehaviours.h"
#include "platform/audio/audio_source.h"
#include "platform/render/effects.h"
#include "platform/render/particle_system.h"

namespace enemy {

using platform::Object;

namespace {

// Accepts null and passes it on, so a part that is absent or has no particle system leaves a null
// pointer, not a crash.
platform::ParticleSystem* particlesOf(Object* o) { return o != nullptr ? o->getComponent<platform::ParticleSystem>() : nullptr; }

// Effects copied where a shot lands; they play as they are copied. Kept out of the gunman's own
// hierarchy so that copies of the gunman share them instead of carrying their own.
struct ImpactEffects {
    Object* bulletHole = nullptr;
    Object* targetSpark = nullptr;
    Object* pinkMist = nullptr;
    Object* suitSmoke = nullptr;
};

// Each call creates a new template root with four effects below it, so every gunman attached
// directly gets a set of its own; copies of that gunman then share it.
ImpactEffects buildImpactEffects(platform::Scene& scene) {
    Object& root = scene.createTemplate("GunmanImpactEffects");
    ImpactEffects fx;
    fx.bulletHole = &platform::buildBulletHole(scene, &root);
    fx.targetSpark = &platform::buildTargetSpark(scene, &root);
    fx.pinkMist = &platform::buildPinkMist(scene, &root);
    fx.suitSmoke = &platform::buildSmokePuff(scene, &root);
    if (platform::ParticleSystem* puff = particlesOf(fx.suitSmoke)) {
        // The smoke puff is set up here to start by itself when copied and to remove itself at the
        // end, so whoever copies it has nothing to clean up.
        puff->playOnAwake = true;
        puff->destroyWhenFinished = true;
    }
    return fx;
}

}  // namespace

EnemyControls& attachGunmanBehaviour(Object& gunmanRoot, const content::Gunman& parts) {
    registerEnemyStateBehaviours();
    const ImpactEffects fx = buildImpactEffects(gunmanRoot.scene());

    auto& controls = gunmanRoot.addComponent<EnemyControls>();
    controls.EnemysGun = parts.gun.gun;
    controls.GunItem = parts.gunItem;
    controls.GunAim = parts.gun.gunAim;
    controls.touchCollider = parts.touchCollider;
    controls.muzzle = particlesOf(parts.gun.muzzle);
    controls.Cartridge = particlesOf(parts.gun.cartridge);
    controls.SmokeEffectBarrel = particlesOf(parts.gun.smokeBarrel);
    controls.SmokeEffectCartridge = particlesOf(parts.gun.smokeCartridge);
    controls.bullethole = fx.bulletHole;
    controls.TargetSpark = fx.targetSpark;
    controls.PinkMist = fx.pinkMist;
    controls.smokeEffect = fx.suitSmoke;
    controls.randomShotTime = 0.0f;
    controls.lockon = false;
    controls.showraycasts = false;

    auto& body = gunmanRoot.addComponent<EnemyPhysicsScript>();
    body.movespeed = 50.0f;
    body.grounded = true;  // the gunmen never leave the floor they walk on

    // Added after the controller and the physics component, because its onCreate looks both of
    // them up.
    gunmanRoot.addComponent<EnemyMecanimScript>();

    if (Object* gun = parts.gun.gun) {
        // EnemyMecaGunScript looks for its audio source on this same object in onStart; without
        // one the shots would be silent. A gunman without a gun gets neither component.
        gun->addComponent<platform::AudioSource>();
        gun->addComponent<EnemyMecaGunScript>();
    }
    return controls;
}

}  // namespace enemy
