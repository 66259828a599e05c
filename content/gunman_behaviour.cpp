/*
 * Turns a built gunman template into a working enemy. The part pointers gathered while building
 * are copied into the controller's fields, and the effect templates made here join them. The
 * physics and animation scripts go on the same root, while the shot components go on the gun. The
 * loose gun is prepared in the same pass, with a script and a material of its own.
 */
#include "content/gunman_behaviour.h"

#include "content/effect_presets.h"
#include "enemy/EnemyControls.h"
#include "enemy/EnemyMecaGunScript.h"
#include "enemy/EnemyMecanimScript.h"
#include "enemy/EnemyPhysicsScript.h"
#include "enemy/EnemyStateBehaviours.h"
#include "enemy/PistolItemScript.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace content {

using enemy::EnemyControls;
using enemy::EnemyMecaGunScript;
using enemy::EnemyMecanimScript;
using enemy::EnemyPhysicsScript;
using enemy::PistolItemScript;
using platform::Object;

namespace {

// Gives null both for a null object and for one without a particle system, so a pistol part that
// was not built leaves its controller field null instead of stopping the setup.
platform::ParticleSystem* particlesOf(Object* o) { return o != nullptr ? o->getComponent<platform::ParticleSystem>() : nullptr; }

// Effects copied where a shot lands; they play as they are copied. Kept out of the gunman's own
// hierarchy so that copies of the gunman share them instead of carrying their own.
struct ImpactEffects {
    Object* bulletHole = nullptr;
    Object* targetSpark = nullptr;
    Object* pinkMist = nullptr;
    Object* suitSmoke = nullptr;
};

ImpactEffects buildImpactEffects(platform::Scene& scene) {
    Object& root = scene.createTemplate("GunmanImpactEffects");
    ImpactEffects fx;
    fx.bulletHole = &buildBulletHole(scene, &root);
    fx.targetSpark = &buildTargetSpark(scene, &root);
    fx.pinkMist = &buildPinkMist(scene, &root);
    fx.suitSmoke = &buildSmokePuff(scene, &root);
    // The puff is adjusted on the template, so each copy starts without a call and removes itself
    // when it has finished; whoever copies it need not keep track of it.
    if (platform::ParticleSystem* puff = particlesOf(fx.suitSmoke)) {
        puff->playOnAwake = true;
        puff->destroyWhenFinished = true;
    }
    return fx;
}

// The loose gun flashes through a material of its own, so the pistols still in hands keep
// their steel.
void attachLooseGun(Object& gunItem) {
    auto& item = gunItem.addComponent<PistolItemScript>();
    item.animationSpeed = 0.01f;
    // The first material found is cloned and every renderer that has one is pointed at that clone:
    // three such renderers end up with one new material, not three. Any difference between the
    // parts' materials is lost by this. Renderers without a material are passed over, and if none
    // has one, item.mat is left null.
    platform::MaterialPtr steel;
    for (auto* renderer : gunItem.getComponentsInChildren<platform::MeshRenderer>(true)) {
        if (!renderer->sharedMaterial) continue;
        if (!steel) steel = std::make_shared<platform::Material>(*renderer->sharedMaterial);
        renderer->sharedMaterial = steel;
    }
    item.mat = steel;
}

}  // namespace

EnemyControls& attachGunmanBehaviour(Object& gunmanRoot, const Gunman& parts) {
    enemy::registerEnemyStateBehaviours();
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
    controls.head = parts.head;
    controls.chest = parts.chest;
    controls.crotch = parts.crotch;
    controls.leftupperarm = parts.leftupperarm;
    controls.rightupperarm = parts.rightupperarm;
    controls.leftlowerarm = parts.leftlowerarm;
    controls.rightlowerarm = parts.rightlowerarm;
    controls.leftupperleg = parts.leftupperleg;
    controls.rightupperleg = parts.rightupperleg;
    controls.leftlowerleg = parts.leftlowerleg;
    controls.rightlowerleg = parts.rightlowerleg;
    controls.headC = parts.headC;
    controls.chestC = parts.chestC;
    controls.crotchC = parts.crotchC;
    controls.upperlegC = parts.upperlegC;
    controls.lowerlegC = parts.lowerlegC;

    auto& body = gunmanRoot.addComponent<EnemyPhysicsScript>();
    body.movespeed = 50.0f;
    body.grounded = true;  // the gunmen never leave the floor they walk on
    body.ROOT = parts.skeleton.root;
    // The script doubles as the mark of a prepared gun: a loose gun that already has it is left
    // alone, so it gets no second script and item.mat stays the material its renderers use.
    if (parts.gunItem != nullptr && parts.gunItem->getComponent<PistolItemScript>() == nullptr) attachLooseGun(*parts.gunItem);

    gunmanRoot.addComponent<EnemyMecanimScript>();

    // A gunman without a gun still gets the three root components; only the sound source and the
    // gun script are left out.
    if (Object* gun = parts.gun.gun) {
        gun->addComponent<platform::AudioSource>();
        gun->addComponent<EnemyMecaGunScript>();
    }
    return controls;
}

}  // namespace content
