#include "content/gunman.h"

#include "content/character_animation.h"
#include "content/figure_meshes.h"
#include "match/physics_layers.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace content {

using platform::Object;
using platform::Vec3;
using platform::Vec4;

namespace {

// The dead gunman's grip on the floor: 1 against the level's colliders (0.5 each). Shot while
// walking in, he kept his walking speed on the way down, and with Bullet's 0.5 (a quarter
// against the floor) he slid along it for the whole 3 s before his removal, never at rest.
constexpr float kDeadGrip = 2.0f;
// A dead gunman's island sleeps once all his parts have lain still this long, half the engine's
// delay: he lies for 3 s before his removal, and with half a second his parts were still awake
// for 2.5 s of the 3 on average (2.3 s now), the solver and the floor's contacts working on a
// body that no longer moves.
constexpr float kDeadRestDelay = 0.25f;

Outfit gunmanOutfit() {
    Outfit o;
    // A red leather jacket and pale jeans: warm and light against the room's cold, dark walls.
    o.skin = platform::makeMaterial(Vec4(0.72f, 0.55f, 0.42f, 1.0f));
    o.hair = platform::makeMaterial(Vec4(0.08f, 0.08f, 0.09f, 1.0f));  // knitted cap
    o.top = platform::makeMaterial(Vec4(0.62f, 0.14f, 0.1f, 1.0f));    // leather jacket
    o.sleeves = o.top;
    o.trousers = platform::makeMaterial(Vec4(0.34f, 0.42f, 0.56f, 1.0f));  // jeans
    o.shoes = platform::makeMaterial(Vec4(0.2f, 0.14f, 0.09f, 1.0f));      // boots
    o.knittedCap = true;
    outlineFigure(o);
    return o;
}

// A hit box: a thin trigger box on the plane of the shots.
Object& hitBox(platform::Scene& scene, Object& enemy, const char* name, const char* tag, const Vec3& at, const Vec3& size) {
    Object& box = scene.createObject(name, &enemy);
    box.setTag(tag);
    box.setLayer(match::kLayerEnemyParts);
    box.setLocalPosition(at);
    box.addComponent<platform::BoxCollider>(size).setTrigger(true);
    return box;
}

}  // namespace

Object& buildGunItemTemplate(platform::Scene& scene) {
    Object& item = scene.createTemplate("GunItem");
    Pistol loose = buildPistol(scene, item, "pistol", false, false);
    loose.gun->setLocalEulerAngles(Vec3(0.0f, 0.0f, -90.0f));  // lies with the barrel along x
    auto& body = item.addComponent<platform::Rigidbody>();
    body.setMass(1.0f);
    body.setConstraints(platform::kFreezePositionZ);
    item.addComponent<platform::BoxCollider>(Vec3(0.4f, 0.3f, 0.1f), Vec3(0.0f, 0.0f, 0.0f));
    return item;
}

Gunman buildGunmanTemplate(platform::Scene& scene) {
    Gunman g;
    Object& enemy = scene.createTemplate("Gunman");
    g.enemy = &enemy;
    enemy.setTag("Enemy");
    enemy.setLayer(match::kLayerEnemyBody);
    auto& body = enemy.addComponent<platform::Rigidbody>();
    body.setMass(70.0f);
    body.setConstraints(platform::kFreezeRotation | platform::kFreezePositionZ);
    enemy.addComponent<platform::CapsuleCollider>(kGunmanCapsuleRadius, kGunmanCapsuleHeight, 1,
                                                  Vec3(0.0f, kGunmanCapsuleHeight * 0.5f, 0.0f));

    g.skeleton = buildSkeleton(scene, enemy, SkeletonNames{"crotch", "chest"});
    const Skeleton& s = g.skeleton;
    s.root->setLayerRecursively(match::kLayerEnemyParts);
    const Outfit outfit = gunmanOutfit();
    dressSkeleton(s, outfit);
    Object& torso = scene.createObject("torso", s.chest);
    torso.setLayer(match::kLayerEnemyParts);
    addPart(torso, roundedTorso(false), outfit.top, Vec3(0.0f, 0.05f, 0.0f));
    // A jacket cut longer than a shirt, hanging over the belt.
    addPart(*s.spine, longJacketHem(), outfit.top);

    g.ragdoll = buildRagdoll(scene, s, 70.0f, kDeadGrip, kDeadRestDelay);

    // The body parts are the ragdoll's bones; each carries its hit tag.
    struct Part {
        Object* bone;
        Object** field;
        const char* tag;
    };
    const Part parts[] = {
        {s.head, &g.head, "Head"},
        {s.chest, &g.chest, "Chest"},
        {s.hips, &g.crotch, "Crotch"},
        {s.leftUpperArm, &g.leftupperarm, "LeftUpperarm"},
        {s.rightUpperArm, &g.rightupperarm, "RightUpperarm"},
        {s.leftLowerArm, &g.leftlowerarm, "LeftLowerarm"},
        {s.rightLowerArm, &g.rightlowerarm, "RightLowerarm"},
        {s.leftUpperLeg, &g.leftupperleg, "LeftUpperleg"},
        {s.rightUpperLeg, &g.rightupperleg, "RightUpperleg"},
        {s.leftLowerLeg, &g.leftlowerleg, "LeftLowerleg"},
        {s.rightLowerLeg, &g.rightlowerleg, "RightLowerleg"},
    };
    // While the gunman lives his shots meet the flattened hit boxes below, never the bones: the
    // bones' colliders switch on, and the bones take their hit tags, only once he is dead or
    // held (the enemy's dead-or-held step). The forearms keep their tags from here, as that step
    // leaves them as they are.
    for (const Part& p : parts) {
        *p.field = p.bone;
        const bool forearm = p.bone == s.leftLowerArm || p.bone == s.rightLowerArm;
        if (forearm) p.bone->setTag(p.tag);
        if (auto* collider = p.bone->getComponent<platform::Collider>()) collider->setEnabled(false);
    }

    // Flattened hit boxes, placed at rest where their parts are; the enemy's controller keeps
    // them on its parts every frame.
    g.headC = &hitBox(scene, enemy, "headC", "Head", Vec3(0.02f, 3.45f, 0.0f), Vec3(0.65f, 0.58f, 0.3f));
    g.chestC = &hitBox(scene, enemy, "chestC", "Chest", Vec3(0.0f, 2.75f, 0.0f), Vec3(0.7f, 0.85f, 0.3f));
    g.crotchC = &hitBox(scene, enemy, "crotchC", "Crotch", Vec3(0.0f, 2.05f, 0.0f), Vec3(0.6f, 0.5f, 0.3f));
    g.upperlegC = &hitBox(scene, enemy, "upperlegC", "RightUpperleg", Vec3(0.0f, 1.35f, 0.0f), Vec3(0.6f, 0.8f, 0.3f));
    g.lowerlegC = &hitBox(scene, enemy, "lowerlegC", "RightLowerleg", Vec3(0.0f, 0.5f, 0.0f), Vec3(0.5f, 0.8f, 0.3f));

    g.gun = buildPistol(scene, *s.rightHand, "EnemysGun", true, true);
    holdInRightHand(*g.gun.gun);

    // What the hitman's grab holds on to; the enemy's controller moves and tags it.
    g.touchCollider = &scene.createObject("touchCollider", &enemy);
    g.touchCollider->setLayer(match::kLayerEnemyBody);
    g.touchCollider->setLocalPosition(Vec3(0.0f, 2.6f, 0.0f));
    g.touchCollider->addComponent<platform::BoxCollider>(Vec3(0.5f, 0.5f, 0.5f)).setTrigger(true);

    enemy.addComponent<platform::Animator>(characterController("gunman"));
    g.gunItem = &buildGunItemTemplate(scene);
    return g;
}

}  // namespace content
