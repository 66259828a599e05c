/*
 * Builds a figure out of scene objects and hangs on it what is drawn and simulated. The bones come
 * first, each placed relative to its parent; the meshes and the ragdoll then take the finished
 * skeleton's pointers. Bone offsets and limb meshes share the same length constants, so changing
 * one moves the joint and resizes the mesh together. The pistol is a separate small tree, built
 * under any object and then turned to fit a hand.
 */
#include "content/skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/character_animation.h"
#include "content/effect_presets.h"
#include "content/figure_meshes.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace content {

using platform::Mat4;
using platform::MeshPtr;
using platform::Object;
using platform::Vec3;
using platform::Vec4;

namespace {

// Bone offsets from their parents, at rest (the character faces +x; its right side, which
// holds the pistol, is towards the camera at -z).
const Vec3 kSpine{0.0f, 0.28f, 0.0f};
const Vec3 kChest{0.0f, 0.42f, 0.0f};
const Vec3 kNeck{0.0f, 0.55f, 0.0f};
const Vec3 kHead{0.0f, 0.12f, 0.0f};
const float kShoulderHeight = 0.45f;  // above the chest bone
const float kShoulderOffset = 0.3f;   // to each side
// Limb lengths run from joint to joint, down the parent bone's -y. The shoulder rests at 1.85 +
// 0.28 + 0.42 + 0.45 = 3.00 above ROOT, so the hand rests at 3.00 - 0.62 - 0.58 = 1.80.
const float kUpperArm = 0.62f;
const float kLowerArm = 0.58f;
// The leg sizes and kHipsHeight belong together: 1.85 - 0.08 - 0.85 - 0.82 leaves the foot bone
// 0.10 above ROOT. Changing one alone sinks the feet or lifts them off the ground.
const float kHipDrop = 0.08f;
const float kHipOffset = 0.17f;
const float kUpperLeg = 0.85f;
const float kLowerLeg = 0.82f;

// Sets no rotation, so at rest the bones' axes line up with ROOT's and their offsets simply add
// up.
Object& bone(platform::Scene& scene, const std::string& name, Object& parent, const Vec3& offset) {
    Object& b = scene.createObject(name, &parent);
    b.setLocalPosition(offset);
    return b;
}

}  // namespace

// Copies pointers only, so the skeleton must be built before this is called. The spine and neck
// are not handed over.
platform::HumanoidBones Skeleton::ragdollBones() const {
    platform::HumanoidBones b;
    b.hips = hips;
    b.chest = chest;
    b.head = head;
    b.leftUpperArm = leftUpperArm;
    b.leftLowerArm = leftLowerArm;
    b.rightUpperArm = rightUpperArm;
    b.rightLowerArm = rightLowerArm;
    b.leftUpperLeg = leftUpperLeg;
    b.leftLowerLeg = leftLowerLeg;
    b.rightUpperLeg = rightUpperLeg;
    b.rightLowerLeg = rightLowerLeg;
    b.leftHand = leftHand;
    b.rightHand = rightHand;
    b.leftFoot = leftFoot;
    b.rightFoot = rightFoot;
    return b;
}

// Parents are made before their children, because each call dereferences the parent's pointer.
// Only the hips and chest take their names from the caller.
Skeleton buildSkeleton(platform::Scene& scene, Object& character, const SkeletonNames& names) {
    Skeleton s;
    s.root = &scene.createObject("ROOT", &character);
    s.hips = &bone(scene, names.hips, *s.root, Vec3(0.0f, kHipsHeight, 0.0f));
    s.spine = &bone(scene, "spine", *s.hips, kSpine);
    s.chest = &bone(scene, names.chest, *s.spine, kChest);
    s.neck = &bone(scene, "neck", *s.chest, kNeck);
    s.head = &bone(scene, "head", *s.neck, kHead);
    // Left limbs take +z and right limbs -z, which puts the shoulders 0.6 apart and the hips 0.34.
    s.leftUpperArm = &bone(scene, "leftupperarm", *s.chest, Vec3(0.0f, kShoulderHeight, kShoulderOffset));
    s.leftLowerArm = &bone(scene, "leftlowerarm", *s.leftUpperArm, Vec3(0.0f, -kUpperArm, 0.0f));
    s.leftHand = &bone(scene, "lefthand", *s.leftLowerArm, Vec3(0.0f, -kLowerArm, 0.0f));
    s.rightUpperArm = &bone(scene, "rightupperarm", *s.chest, Vec3(0.0f, kShoulderHeight, -kShoulderOffset));
    s.rightLowerArm = &bone(scene, "rightlowerarm", *s.rightUpperArm, Vec3(0.0f, -kUpperArm, 0.0f));
    s.rightHand = &bone(scene, "righthand", *s.rightLowerArm, Vec3(0.0f, -kLowerArm, 0.0f));
    s.leftUpperLeg = &bone(scene, "leftupperleg", *s.hips, Vec3(0.0f, -kHipDrop, kHipOffset));
    s.leftLowerLeg = &bone(scene, "leftlowerleg", *s.leftUpperLeg, Vec3(0.0f, -kUpperLeg, 0.0f));
    s.leftFoot = &bone(scene, "leftfoot", *s.leftLowerLeg, Vec3(0.0f, -kLowerLeg, 0.0f));
    s.rightUpperLeg = &bone(scene, "rightupperleg", *s.hips, Vec3(0.0f, -kHipDrop, -kHipOffset));
    s.rightLowerLeg = &bone(scene, "rightlowerleg", *s.rightUpperLeg, Vec3(0.0f, -kUpperLeg, 0.0f));
    s.rightFoot = &bone(scene, "rightfoot", *s.rightLowerLeg, Vec3(0.0f, -kLowerLeg, 0.0f));
    return s;
}

platform::Ragdoll* buildRagdoll(platform::Scene& scene, const Skeleton& skeleton, float totalMass, float friction,
                                float restDelay) {
    // The builder reads the facing from its root object: this frame faces +x like the bones.
    Object& frame = scene.createObject("RagdollFrame", skeleton.root);
    // A quarter turn about y carries the frame's +z onto ROOT's +x. The bones are not children of
    // the frame, so they stay as they are.
    frame.setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    platform::RagdollOptions options;
    options.totalMass = totalMass;
    options.kinematic = true;
    options.friction = friction;
    options.restDelay = restDelay;
    return platform::RagdollBuilder::buildHumanoid(frame, skeleton.ragdollBones(), options);
}

// Each call adds another renderer and replaces none, so one bone can carry several parts with
// different materials.
void addPart(Object& carrier, MeshPtr mesh, platform::MaterialPtr material, const Vec3& offset) {
    auto& part = carrier.addComponent<platform::SkinnedMeshRenderer>();
    part.sharedMesh = std::move(mesh);
    part.sharedMaterial = std::move(material);
    part.offset = offset;
}

// Bakes each part's transform into its vertices and joins the parts into one new mesh, leaving the
// sources untouched. No parts give an empty mesh; a null part is not allowed.
MeshPtr combineMeshes(const std::vector<std::pair<MeshPtr, Mat4>>& parts) {
    auto mesh = std::make_shared<platform::Mesh>();
    for (const auto& [part, transform] : parts) {
        // Taken before this part's vertices are added: if earlier parts gave 24 vertices, this
        // part's index 2 becomes 26.
        const uint32_t base = uint32_t(mesh->positions.size());
        // The inverse transpose keeps normals square to the surface under uneven scaling: with x
        // doubled, a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalized. The
        // transform needs an inverse, so no axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
        for (size_t i = 0; i < part->positions.size(); ++i) {
            mesh->positions.push_back(Vec3(transform * Vec4(part->positions[i], 1.0f)));
            // A part with too few normals or uvs gets filler values, so the three arrays stay
            // equally long and one index fits them all.
            mesh->normals.push_back(i < part->normals.size() ? glm::normalize(normalMatrix * part->normals[i]) : Vec3(0, 1, 0));
            mesh->uvs.push_back(i < part->uvs.size() ? part->uvs[i] : platform::Vec2(0.0f));
        }
        // The winding is kept as it was, so a mirroring transform would turn the triangles inside
        // out.
        for (uint32_t index : part->indices) mesh->indices.push_back(base + index);
    }
    return mesh;
}

// Writes to the materials themselves, so anything else drawn with the same material gets the rim
// too. Unset materials are skipped.
void outlineFigure(const Outfit& o) {
    for (const platform::MaterialPtr& m : {o.skin, o.hair, o.top, o.sleeves, o.trousers, o.shoes})
        if (m) m->rim = 1.0f;
}

// Every bone but the chest gets a mesh here; the caller adds that one. Call it once per skeleton,
// since a second call would lay a second set of parts over the first.
void dressSkeleton(const Skeleton& s, const Outfit& o) {
    using platform::makeBox;
    using platform::makeCapsule;
    using platform::makeSphere;
    addPart(*s.hips, roundedHips(), o.trousers, Vec3(0.0f, 0.02f, 0.0f));
    addPart(*s.spine, roundedBelly(), o.top);
    addPart(*s.neck, platform::makeCylinder(0.1f, 0.2f, 10, platform::Shading::Smooth), o.skin, Vec3(0.0f, 0.06f, 0.0f));
    addPart(*s.head, headSkin(), o.skin);
    // The face's small features and the hands cast no shadow anyone could see: the shadow
    // pass is spared their triangles.
    addPart(*s.head, headFeatures(o.knittedCap), o.hair);
    // The head already carries its skin, so the last renderer is the one just added. The skin goes
    // on casting its shadow.
    s.head->getComponents<platform::SkinnedMeshRenderer>().back()->castShadows = false;
    for (Object* upper : {s.leftUpperArm, s.rightUpperArm}) {
        // Centred halfway down the bone, 0.31 below the shoulder, with 0.1 of extra length so that
        // the capsule runs past both joints and covers them when the arm bends. The other limbs
        // are made the same way.
        addPart(*upper, makeCapsule(0.11f, kUpperArm + 0.1f, 8, 2, platform::Shading::Smooth), o.sleeves,
                Vec3(0.0f, -kUpperArm * 0.5f, 0.0f));
    }
    for (Object* lower : {s.leftLowerArm, s.rightLowerArm}) {
        addPart(*lower, makeCapsule(0.095f, kLowerArm + 0.06f, 8, 2, platform::Shading::Smooth), o.sleeves,
                Vec3(0.0f, -kLowerArm * 0.5f, 0.0f));
    }
    for (Object* hand : {s.leftHand, s.rightHand}) {
        // Qualified because the loop variable hides the function of the same name.
        addPart(*hand, content::hand(), o.skin);
        hand->getComponent<platform::SkinnedMeshRenderer>()->castShadows = false;
    }
    for (Object* upper : {s.leftUpperLeg, s.rightUpperLeg}) {
        addPart(*upper, makeCapsule(0.14f, kUpperLeg + 0.12f, 8, 2, platform::Shading::Smooth), o.trousers,
                Vec3(0.0f, -kUpperLeg * 0.5f, 0.0f));
    }
    for (Object* lower : {s.leftLowerLeg, s.rightLowerLeg}) {
        addPart(*lower, makeCapsule(0.12f, kLowerLeg + 0.06f, 8, 2, platform::Shading::Smooth), o.trousers,
                Vec3(0.0f, -kLowerLeg * 0.5f, 0.0f));
    }
    for (Object* foot : {s.leftFoot, s.rightFoot}) {
        // No offset is given, so the mesh itself must place the shoe around the foot bone, 0.10
        // above ROOT at rest.
        addPart(*foot, shoe(), o.shoes);
    }
}

// The gun, slide and GunAim are always made. Without `effects` the four effect pointers stay null,
// and users of the result must check them.
Pistol buildPistol(platform::Scene& scene, Object& parent, const std::string& name, bool animated, bool effects) {
    // Made on the first call and shared by all pistols, so changing a gun's material changes it
    // for the others.
    static const platform::MaterialPtr steel = platform::makeMaterial(Vec4(0.12f, 0.12f, 0.13f, 1.0f));
    static const platform::MaterialPtr grip = platform::makeMaterial(Vec4(0.2f, 0.15f, 0.1f, 1.0f));
    Pistol p;
    p.gun = &scene.createObject(name, &parent);
    // Frame and grip: the grip hangs along local -x.
    auto& frame = p.gun->addComponent<platform::MeshRenderer>();
    frame.mesh = platform::makeBox(Vec3(0.07f, 0.3f, 0.05f));
    frame.sharedMaterial = steel;
    Object& gripPart = scene.createObject("grip", p.gun);
    gripPart.setLocalPosition(Vec3(-0.1f, -0.06f, 0.0f));
    gripPart.setLocalEulerAngles(Vec3(0.0f, 0.0f, 12.0f));
    auto& gripMesh = gripPart.addComponent<platform::MeshRenderer>();
    gripMesh.mesh = platform::makeBox(Vec3(0.2f, 0.09f, 0.055f));
    gripMesh.sharedMaterial = grip;
    p.slide = &scene.createObject("slide", p.gun);
    p.slide->setLocalPosition(Vec3(0.0f, 0.16f, 0.0f));  // the clips' rest (and kick back to 0.08)
    auto& slideMesh = p.slide->addComponent<platform::MeshRenderer>();
    slideMesh.mesh = platform::makeBox(Vec3(0.08f, 0.34f, 0.06f));
    slideMesh.sharedMaterial = steel;
    // Hangs on the gun and not on the slide, so the muzzle point stays put while the slide kicks
    // back.
    p.gunAim = &scene.createObject("GunAim", p.gun);
    p.gunAim->setLocalPosition(Vec3(0.0f, 0.34f, 0.0f));
    if (animated) p.gun->addComponent<platform::Animator>(characterController("pistol"));
    if (!effects) return p;

    // Muzzle effects emit along their +z: the flash and the barrel smoke point down the barrel,
    // the spent case and its smoke leave the ejection port sideways. The case bounces on the
    // floor the figure stands on (its root is at its feet).
    Object* feet = &parent;
    while (feet->parent() != nullptr) feet = feet->parent();
    p.muzzle = &buildMuzzleFlash(scene, p.gunAim);
    p.muzzle->setName("muzzle");
    // Turning by -90 about x carries +z onto the gun's +y, the barrel.
    p.muzzle->setLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
    p.cartridge = &buildEjectedCartridge(scene, p.gun);
    // Turning by 90 about y carries +z onto the gun's +x, the side the case leaves by.
    p.cartridge->setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    p.cartridge->setLocalPosition(Vec3(0.05f, 0.12f, 0.0f));
    auto& shell = *p.cartridge->getComponent<platform::ParticleSystem>();
    shell.bounceOnFloor = true;
    // The climb ends at the topmost ancestor, or at the parent itself if it has none. The figure
    // must therefore already be a scene root when its pistol is built; under another object, that
    // object's height would be used.
    shell.floorUnder = *feet;
    p.smokeBarrel = &buildBarrelSmoke(scene, p.gunAim);
    p.smokeBarrel->setLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
    p.smokeCartridge = &buildCartridgeSmoke(scene, p.gun);
    p.smokeCartridge->setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    // The same place and turn as the case, so the smoke leaves the port along with it.
    p.smokeCartridge->setLocalPosition(Vec3(0.05f, 0.12f, 0.0f));
    return p;
}

// Sets only the local pose, so the gun must already be a child of the hand.
void holdInRightHand(Object& gun) {
    // The hand's -y runs down the forearm and its +x is the back of the fist: turning the gun
    // half round about x lays the barrel along the forearm with the grip in the palm.
    gun.setLocalPosition(Vec3(0.02f, -0.16f, 0.0f));
    // The half turn sends the gun's +y to the hand's -y and leaves x alone: GunAim, 0.34 up the
    // barrel, lands at -0.16 - 0.34 = -0.50 along the hand's y, and the grip stays towards -x.
    gun.setLocalEulerAngles(Vec3(180.0f, 0.0f, 0.0f));
}

}  // namespace content
