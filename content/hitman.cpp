/*
 * Builds the player's figure from the root outwards: body and capsule first, then the skeleton,
 * then the clothes, hit zones, ragdoll and pistol that hang on its bones. The skeleton has to come
 * early because the later steps take their parents from it. Separate layers keep apart the root
 * with its trigger, the bones with their clothing, and the zones that shots meet. Gear that can be
 * bought is built here too but starts hidden.
 */
#include "content/hitman.h"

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

// Shirt and sleeves hold the same material, so a change made to it shows on both; the hair
// material is used again for the beard.
Outfit hitmanOutfit() {
    Outfit o;
    o.skin = platform::makeMaterial(Vec4(0.86f, 0.67f, 0.55f, 1.0f));
    o.hair = platform::makeMaterial(Vec4(0.08f, 0.07f, 0.06f, 1.0f));
    o.top = platform::makeMaterial(Vec4(0.93f, 0.93f, 0.9f, 1.0f));  // white shirt
    o.sleeves = o.top;
    o.trousers = platform::makeMaterial(Vec4(0.13f, 0.13f, 0.15f, 1.0f));  // suit trousers
    o.shoes = platform::makeMaterial(Vec4(0.04f, 0.04f, 0.04f, 1.0f));
    outlineFigure(o);
    return o;
}

}  // namespace

Hitman buildHitman(platform::Scene& scene, const Vec3& position) {
    Hitman h;
    const Outfit outfit = hitmanOutfit();
    Object& player = scene.createObject("Player1");
    h.player = &player;
    player.setTag("Player1");
    player.setLayer(match::kLayerPlayerBody);
    player.setPosition(position);
    auto& body = player.addComponent<platform::Rigidbody>();
    body.setMass(70.0f);
    body.setInterpolate(true);
    // The hitman stays upright and on the plane of the level.
    body.setConstraints(platform::kFreezeRotation | platform::kFreezePositionZ);
    // The centre is raised by half the height, 3.670564 / 2 = 1.835282, which puts the root's
    // origin at the feet and not in the middle of the body.
    player.addComponent<platform::CapsuleCollider>(kHitmanCapsuleRadius, kHitmanCapsuleHeight, 1,
                                                   Vec3(0.0f, kHitmanCapsuleHeight * 0.5f, 0.0f));

    h.skeleton = buildSkeleton(scene, player, SkeletonNames{"RootHips", "player1chest"});
    const Skeleton& s = h.skeleton;
    // This reaches only the objects that exist by now, so the torso, gear and hit zones created
    // further down each set a layer themselves.
    s.root->setLayerRecursively(match::kLayerPlayerRagdoll);
    dressSkeleton(s, outfit);

    // The shirt on the torso, and the gear that purchases switch on.
    h.torso = &scene.createObject("torso", s.chest);
    h.torso->setLayer(match::kLayerPlayerRagdoll);
    addPart(*h.torso, roundedTorso(false), outfit.top, Vec3(0.0f, 0.05f, 0.0f));
    // Only a mesh, with no object of its own: it waits to take the place of the plain shirt on the
    // torso.
    h.suitShirt = roundedTorso(true);
    h.suitJacket = &scene.createObject("Suitjacket", s.chest);
    h.suitJacket->setLayer(match::kLayerPlayerRagdoll);
    const auto jacket = platform::makeMaterial(Vec4(0.12f, 0.12f, 0.14f, 1.0f));
    jacket->rim = 1.0f;
    addPart(*h.suitJacket, suitJacket(), jacket, Vec3(0.0f, 0.05f, 0.0f));
    // Each sleeve is a child of the jacket but names an upper arm as its bone: the parent decides
    // whether it shows, the bone decides where it is drawn. Hiding the jacket therefore hides both
    // sleeves without touching the arms.
    for (Object* arm : {s.leftUpperArm, s.rightUpperArm}) {
        Object& sleeve = scene.createObject("jacketsleeve", h.suitJacket);
        sleeve.setLayer(match::kLayerPlayerRagdoll);
        auto& part = sleeve.addComponent<platform::SkinnedMeshRenderer>();
        part.sharedMesh = platform::makeCapsule(0.125f, 0.7f, 8, 2, platform::Shading::Smooth);
        part.sharedMaterial = jacket;
        part.bone = platform::Ref<Object>(arm);
        part.offset = Vec3(0.0f, -0.3f, 0.0f);
    }
    h.suitJacket->setActive(false);
    h.beard = &scene.createObject("beard", s.head);
    h.beard->setLayer(match::kLayerPlayerRagdoll);
    addPart(*h.beard, beard(), outfit.hair);
    // Unlike the jacket, the beard's object stays active and only its renderer is off, so showing
    // it means enabling the renderer. The call relies on addPart having put a SkinnedMeshRenderer
    // there.
    h.beard->getComponent<platform::SkinnedMeshRenderer>()->setEnabled(false);

    // The hit zones enemy shots meet. Triggers: they must not push the body around.
    h.headZone = &scene.createObject("Head", s.head);
    h.headZone->setTag("Head");
    h.headZone->setLayer(match::kLayerPlayerHitZones);
    // With its centre 0.22 above the bone and a radius of 0.3, the zone reaches from 0.08 below
    // the bone's origin to 0.52 above it.
    h.headZone->addComponent<platform::SphereCollider>(0.3f, Vec3(0.0f, 0.22f, 0.0f)).setTrigger(true);
    h.chestZone = &scene.createObject("Chest", s.chest);
    h.chestZone->setTag("Chest");
    h.chestZone->setLayer(match::kLayerPlayerHitZones);
    h.chestZone->addComponent<platform::BoxCollider>(Vec3(0.6f, 0.9f, 0.6f), Vec3(0.0f, 0.2f, 0.0f)).setTrigger(true);

    // Uses the same 70 as the root's rigid body; change the two together.
    h.ragdoll = buildRagdoll(scene, s, 70.0f);

    // The pistol in the right hand, with its muzzle marker and effects.
    h.pistol = buildPistol(scene, *s.rightHand, "Pistol", true, true);
    holdInRightHand(*h.pistol.gun);

    h.rootCollision = &scene.createObject("RootCollision", &player);
    h.rootCollision->setLayer(match::kLayerPlayerBody);
    h.rootCollision->addComponent<platform::BoxCollider>(Vec3(0.7f, 0.3f, 0.7f)).setTrigger(true);
    h.cameraLookAtTarget = &scene.createObject("cameraLookAtTarget", &player);
    // Hangs on the root and not on a bone, so it stays 2.6 above the feet whatever pose the
    // animation gives the figure.
    h.cameraLookAtTarget->setLocalPosition(Vec3(0.0f, 2.6f, 0.0f));

    player.addComponent<platform::Animator>(characterController("hitman"));
    return h;
}

}  // namespace content
