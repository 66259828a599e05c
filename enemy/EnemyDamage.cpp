// The gunman's body under fire: hit reactions, the flattened hit boxes that follow the animated
// parts on the plane of the shots, the tall head box for a hitman below, and what death and a
// grab do to the body, its gun and its colliders.
#include <initializer_list>

#include "enemy/EnemyControls.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/Player1Controls.h"

namespace enemy {

using platform::Object;
using platform::Ref;
using platform::Vec3;

namespace {

// The body parts whose colliders the gunman keeps, in the order of partColliders_.
enum Part : size_t {
    kHead,
    kChest,
    kCrotch,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
};

// A bone's first component of type T: the one kept in `kept` while it is still on the bone.
template <typename T>
T* keptComponent(const Ref<Object>& bone, Ref<T>& kept) {
    const Object* o = bone.get();
    if (o == nullptr) return nullptr;
    T* found = kept.get();
    if (found == nullptr || &found->object() != o) {
        found = o->template getComponent<T>();
        kept = found != nullptr ? Ref<T>(found) : Ref<T>();
    }
    return found;
}

// The centre of a body part's collider in the world, or its position when it has none.
Vec3 partCentre(const Ref<Object>& part, platform::Collider* collider) {
    const Object* o = part.get();
    if (o == nullptr) return Vec3(0.0f);
    if (collider != nullptr) return collider->bounds().center();
    return o->position();
}

void moveOntoShotPlane(const Ref<Object>& box, float x, float y) {
    if (Object* o = box.get()) o->setPosition(Vec3(x, y, 0.0f));
}

void setActive(const Ref<Object>& o, bool active) {
    if (Object* object = o.get()) object->setActive(active);
}

}  // namespace

platform::Collider* EnemyControls::partCollider(size_t part, const Ref<Object>& bone) {
    return keptComponent(bone, partColliders_[part]);
}

// ---- Hit reactions --------------------------------------------------------------------------------

platform::Sequence EnemyControls::GotHitInLimb() { return hitReaction(&EnemyControls::weGotHitInLimb); }
platform::Sequence EnemyControls::GotHitInBody() { return hitReaction(&EnemyControls::weGotHitInBody); }

platform::Sequence EnemyControls::hitReaction(bool EnemyControls::*flag) {
    // Runs on the hitman's controller; it stops with the gunman if he is removed while it waits.
    this->*flag = true;
    co_await platform::nextFrame();
    this->*flag = false;
    lockEnemyReady = true;
    co_await platform::waitSeconds(kHitLockSeconds);
    // The first reaction to end frees the gunman, even if a later hit's lock would still run.
    lockEnemyReady = false;
}

// ---- Hit boxes --------------------------------------------------------------------------------------

void EnemyControls::placeHitBoxes() {
    const Vec3 headAt = partCentre(head, partCollider(kHead, head));
    const Vec3 chestAt = partCentre(chest, partCollider(kChest, chest));
    const Vec3 crotchAt = partCentre(crotch, partCollider(kCrotch, crotch));
    moveOntoShotPlane(headC, headAt.x, headAt.y);
    moveOntoShotPlane(chestC, chestAt.x, chestAt.y);
    moveOntoShotPlane(crotchC, crotchAt.x, crotchAt.y);
    const Vec3 rightUpper = partCentre(rightupperleg, partCollider(kRightUpperLeg, rightupperleg));
    const Vec3 rightLower = partCentre(rightlowerleg, partCollider(kRightLowerLeg, rightlowerleg));
    betweenupperlegs = (rightUpper.x + partCentre(leftupperleg, partCollider(kLeftUpperLeg, leftupperleg)).x) * 0.5f;
    betweenlowerlegs = (rightLower.x + partCentre(leftlowerleg, partCollider(kLeftLowerLeg, leftlowerleg)).x) * 0.5f;
    moveOntoShotPlane(upperlegC, betweenupperlegs, rightUpper.y);
    moveOntoShotPlane(lowerlegC, betweenlowerlegs, rightLower.y);
}

void EnemyControls::upperFloorHeadBox() {
    const player::Player1Controls* player = playerControls();
    if (player == nullptr || player->Verticality != 0 || Verticality != 2) return;
    Object* box = headC.get();
    auto* collider = box != nullptr ? box->getComponent<platform::BoxCollider>() : nullptr;
    if (collider == nullptr) return;
    // Exactly 5 units away the box keeps whatever shape it had.
    if (distance < 5.0f) {
        // A hitman right below meets one tall head target instead of the whole body.
        const Vec3 c = collider->center();
        collider->setCenter(Vec3(c.x, -1.6f, c.z));
        collider->setSize(Vec3(1.3f, 3.0f, collider->size().z));
        for (const Ref<Object>* other : {&chestC, &crotchC, &upperlegC, &lowerlegC}) setActive(*other, false);
    } else if (distance > 5.0f) {
        const Vec3 c = collider->center();
        collider->setCenter(Vec3(c.x, 0.0f, c.z));
        collider->setSize(Vec3(0.65f, 0.58f, collider->size().z));
        for (const Ref<Object>* other : {&chestC, &crotchC, &upperlegC, &lowerlegC}) setActive(*other, true);
    }
}

// ---- Dead or held ---------------------------------------------------------------------------------

void EnemyControls::deadOrHeldStep() {
    if (platform::Rigidbody* body = ownBody()) body->setConstraints(platform::kFreezeAll);
    for (const Ref<Object>* box : {&headC, &chestC, &crotchC, &upperlegC, &lowerlegC}) setActive(*box, false);
    // A destroyed gun goes at the end of the frame, so both of these may happen in one frame.
    if (EnemysGun && isdead) dropGun();
    if (EnemysGun && inMelee && meleeAmmoBoolSwitch) giveAmmoForGrab();
    if (auto* capsule = keptComponent(leftlowerarm, forearmCapsules_[0])) capsule->setEnabled(true);
    if (auto* capsule = keptComponent(rightlowerarm, forearmCapsules_[1])) capsule->setEnabled(true);
    // The living body's parts have their colliders off (the template's), so shots met only the
    // hit boxes; the dead or held body is met on its parts.
    const std::pair<size_t, const Ref<Object>*> parts[] = {
        {kHead, &head},
        {kChest, &chest},
        {kCrotch, &crotch},
        {kLeftUpperArm, &leftupperarm},
        {kRightUpperArm, &rightupperarm},
        {kLeftUpperLeg, &leftupperleg},
        {kRightUpperLeg, &rightupperleg},
        {kLeftLowerLeg, &leftlowerleg},
        {kRightLowerLeg, &rightlowerleg},
    };
    for (const auto& [index, part] : parts) {
        if (platform::Collider* collider = partCollider(index, *part)) collider->setEnabled(true);
    }
    // From now on shots meet the body parts themselves.
    const std::pair<const Ref<Object>*, const char*> tags[] = {
        {&head, "Head"},
        {&chest, "Chest"},
        {&crotch, "Crotch"},
        {&leftupperarm, "LeftUpperarm"},
        {&rightupperarm, "RightUpperarm"},
        {&leftupperleg, "LeftUpperleg"},
        {&rightupperleg, "RightUpperleg"},
        {&leftlowerleg, "LeftLowerleg"},
        {&rightlowerleg, "RightLowerleg"},
    };
    for (const auto& [part, tag] : tags) {
        if (Object* o = part->get()) o->setTag(tag);
    }
    if (!inMelee) {
        d += time().deltaTime();
        if (d >= kRemoveAfterDeath) scene().destroy(object());
    }
}

void EnemyControls::dropGun() {
    Object* gun = EnemysGun.get();
    if (const Object* item = GunItem.get()) {
        const Vec3 at = gun->position();
        scene().instantiate(*item, Vec3(at.x, at.y, 0.0f), gun->rotation());
    }
    scene().destroy(*gun);
}

void EnemyControls::giveAmmoForGrab() {
    if (player::Player1Controls* player = playerControls()) {
        player->ammo = 7;
        if (platform::AudioSource* source = player->audioS.get()) source->playOneShot(player->audioclips[0]);
    }
    scene().destroy(*EnemysGun);
    meleeAmmoBoolSwitch = false;
}

void EnemyControls::DisableCCIfEnemyDead() {
    if (!isdead && !inMelee) return;
    if (auto* capsule = object().getComponent<platform::CapsuleCollider>()) capsule->setEnabled(false);
}

}  // namespace enemy
