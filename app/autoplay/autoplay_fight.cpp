#include "app/autoplay/autoplay_fight.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/autoplay/autoplay_hand.h"
#include "app/autoplay/autoplay_view.h"
#include "enemy/EnemyControls.h"
#include "enemy/PistolItemScript.h"
#include "match/MasterScript.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "player/GestureKeys.h"
#include "player/Player1Controls.h"

namespace app {

using platform::Vec2;
using platform::Vec3;

namespace {

// Gunmen further away than this (units) are off the screen and left alone.
constexpr float kReach = 14.0f;
// Standing gunmen closer than this count as a crowd on their side.
constexpr float kCrowdDistance = 5.0f;
// The head box's half height less a margin: an aim closer than this to its middle is a hit.
constexpr float kHeadTolerance = 0.14f;
// The joystick is pushed this far (of its travel), clear of both dead zones and of the fire
// gate on the aim's length.
constexpr float kStickPush = 0.95f;
// Pulls at one gunman without a kill before he is left for a while (something is in the way).
constexpr int kPullsBeforeSkip = 5;
constexpr uint64_t kSkipFrames = 120;
// A dropped pistol is worth the walk when it is this near and there is time to reach it.
constexpr float kGunReach = 11.0f;
constexpr float kSprintSpeed = 10.0f;
constexpr float kArrived = 0.3f;
// A step back from a crowd, and the rest before the next one.
constexpr float kStepBack = 3.0f;
constexpr uint64_t kStepBackPause = 240;
// A gunman nearer than this is stepped away from: from on top of the hitman no shot hurts.
constexpr float kTooClose = 1.2f;
// He keeps within this of the floor's middle; the gunmen come in at 23 and 26.
constexpr float kHome = 10.0f;
// Frames a walk may take beyond its reckoned length before it is given up.
constexpr uint64_t kWalkSlack = 20;

// The grab reaches 2 units from the middle of the hitman; a gunman's capsule is 0.45 wide.
constexpr float kGrabReach = 2.2f;
// Out of rounds he walks up to any gunman on his floor this near.
constexpr float kGrabWhenEmpty = 14.0f;
// The wave's last gunman is walked up to from this near.
constexpr float kGrabWalk = 8.0f;

constexpr float kWalkSpeed = 2.5f;
constexpr float kFramesPerSecond = 60.0f;

// Real frames a walk of dx units takes (a sprint, or a walk for the last stretch) at this time
// scale: in focus the game runs slow and walks take more frames.
uint64_t framesToWalk(float dx, float timeScale) {
    const float seconds = std::fabs(dx) > 1.5f ? std::fabs(dx) / kSprintSpeed : std::fabs(dx) / kWalkSpeed;
    return uint64_t(seconds * kFramesPerSecond / std::max(timeScale, 0.05f)) + 1;
}
// The head box stands this high above a gunman's root when the box itself cannot be read.
constexpr float kHeadHeight = 3.45f;

int signOf(float x) { return x > 0.0f ? 1 : x < 0.0f ? -1 : 0; }

}  // namespace

void AutoplayFight::play(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    const player::Player1Controls* p = view.hitman();
    if (p == nullptr || view.master() == nullptr || p->isDead) return;
    if (level_.get() != view.master()) {
        forgetPlans();
        level_ = platform::Ref<match::MasterScript>(view.master());
    }
    survey(view);
    if (hand.busy()) return;
    if (melee(view, hand, frame)) return;
    if (keepWalking(view, hand, frame)) return;
    if (pressedByCrowd(view, hand)) return;
    if (shoot(view, hand, frame)) return;
    startWalk(view, hand, frame);
}

void AutoplayFight::forgetPlans() {
    target_ = {};
    pullsAtTarget_ = 0;
    skips_.clear();
    walk_ = Walk::None;
    gun_ = {};
    looseGuns_.clear();
    killsSeen_ = -1;
    grabTarget_ = {};
    nextMelee_ = 0;
    throwing_ = false;
}

void AutoplayFight::survey(const AutoplayView& view) {
    gunmen_.clear();
    nearLeft_ = nearRight_ = readyNear_ = readyClose_ = crowd_ = 0;
    closest_ = 1e9f;
    closestSide_ = 0;
    const player::Player1Controls* p = view.hitman();
    hitman_ = p->object().position();
    for (const platform::Ref<platform::Object>& ref : view.master()->EnemiesInCurrentWave) {
        platform::Object* root = ref.get();
        if (root == nullptr) continue;
        const auto* controls = root->getComponent<enemy::EnemyControls>();
        if (controls == nullptr || controls->isdead) continue;
        Gunman g;
        g.controls = controls;
        g.root = root;
        const platform::Object* headBox = controls->headC.get();
        g.head = headBox != nullptr ? headBox->position() : root->position() + Vec3(0.0f, kHeadHeight, 0.0f);
        g.dx = root->position().x - hitman_.x;
        g.standing = controls->standing;
        g.ready = controls->enemyready && !controls->lockEnemyReady;
        if (g.standing && std::fabs(g.dx) < kCrowdDistance) ++(g.dx < 0.0f ? nearLeft_ : nearRight_);
        if (g.ready && std::fabs(g.dx) < kReach) ++readyNear_;
        if (g.standing && std::fabs(g.dx) < kReach) ++crowd_;
        if (g.ready && std::fabs(g.dx) < kCrowdDistance * 1.5f) ++readyClose_;
        if (std::fabs(g.dx) < closest_ && std::fabs(g.head.y - hitman_.y) < kHeadHeight + 1.0f) {
            closest_ = std::fabs(g.dx);
            closestSide_ = signOf(g.dx);
        }
        gunmen_.push_back(g);
    }
}

void AutoplayFight::swipe(const AutoplayView& view, AutoplayHand& hand, int kind) {
    using player::GestureKeys;
    const Vec2 screen = view.screenSize();
    if (screen.x <= 0.0f) return;
    Vec2 by(0.0f, -GestureKeys::kShortSwipe * screen.x);  // a stop is a short swipe down
    if (kind != 0)
        by = Vec2(
            float(signOf(float(kind))) * (std::abs(kind) > 1 ? GestureKeys::kLongSwipe : GestureKeys::kShortSwipe) * screen.x,
            0.0f);
    const Vec2 from((by.x < 0.0f ? GestureKeys::kStartXLeftward : GestureKeys::kStartXRightward) * screen.x,
                    GestureKeys::kStartY * screen.y);
    hand.swipe(from, from + by);
}

void AutoplayFight::walkTo(const AutoplayView& view, AutoplayHand& hand, Walk why, float x, uint64_t until) {
    walk_ = why;
    walkToX_ = x;
    walkUntil_ = until;
    walkSide_ = signOf(x - hitman_.x);
    // A sprint covers a long way; the last stretch is walked, so the stop lands close.
    swipe(view, hand, walkSide_ * (std::fabs(x - hitman_.x) > 1.5f ? 2 : 1));
}

void AutoplayFight::stopWalking(const AutoplayView& view, AutoplayHand& hand) {
    walk_ = Walk::None;
    if (view.hitman()->Movement != 0.0f) swipe(view, hand, 0);
}

bool AutoplayFight::keepWalking(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    const player::Player1Controls* p = view.hitman();
    if (walk_ == Walk::None) {
        // A walk nobody planned (the run-out of a shot on the move ends by itself).
        if (p->Movement != 0.0f && !p->fireMoveStop) {
            swipe(view, hand, 0);
            return true;
        }
        return false;
    }
    if (walk_ == Walk::ToGun) {
        const platform::Object* gun = gun_.get();
        // Gone (picked up or removed), or a gunman is about to fire close by: shooting comes first.
        if (gun == nullptr || (readyClose_ > 0 && p->ammo > 0)) walkUntil_ = frame;
        if (gun != nullptr) walkToX_ = gun->position().x;
    }
    const float dx = walkToX_ - hitman_.x;
    if (frame >= walkUntil_ || std::fabs(dx) < kArrived || signOf(dx) != walkSide_) {
        const bool moving = p->Movement != 0.0f;
        stopWalking(view, hand);
        return moving;
    }
    // Stopped meanwhile (a shot on the move slows and stops him): set off again.
    if (p->Movement == 0.0f && p->KumiKataStage == 0 && walk_ != Walk::Away) {
        walkTo(view, hand, walk_, walkToX_, walkUntil_);
        return true;
    }
    return false;
}

bool AutoplayFight::pressedByCrowd(const AutoplayView& view, AutoplayHand& hand) {
    const player::Player1Controls* p = view.hitman();
    if (p->doActionMode || p->focusOn || p->focusRefilling || p->lockaim) return false;
    const bool hurt = p->Health < 4.0f;
    platform::Button* button = nullptr;
    if (p->actionPoints > 0 && (crowd_ >= 3 || readyNear_ >= 2 || (hurt && readyNear_ >= 1)) &&
        view.pressable(view.actionButton())) {
        button = view.actionButton();
    } else if ((crowd_ >= 2 || readyNear_ >= 2 || (p->Health < 7.0f && readyNear_ >= 1)) && p->focusMeter >= 1.0f &&
               view.pressable(view.focusButton())) {
        button = view.focusButton();
    }
    if (button == nullptr) return false;
    const std::optional<Vec2> at = view.screenCentre(button->object());
    if (!at) return false;
    hand.tap(*at);
    return true;
}

const AutoplayFight::Gunman* AutoplayFight::grabbable() const {
    const Gunman* best = nullptr;
    for (const Gunman& g : gunmen_) {
        // On his own floor, and not already held.
        if (g.controls->inMelee || std::fabs(g.root->position().y - hitman_.y) > 1.0f) continue;
        if (best == nullptr || std::fabs(g.dx) < std::fabs(best->dx)) best = &g;
    }
    return best;
}

namespace {
// Taps a button when a finger can press it.
bool press(const AutoplayView& view, AutoplayHand& hand, platform::Button* button) {
    if (!view.pressable(button)) return false;
    const std::optional<Vec2> at = view.screenCentre(button->object());
    if (!at) return false;
    hand.tap(*at);
    return true;
}
}  // namespace

bool AutoplayFight::melee(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    const player::Player1Controls* p = view.hitman();
    if (p->meleekill) return true;  // the execution plays out
    if (p->inMelee) {
        walk_ = Walk::None;
        grabTarget_ = {};
        if (p->KumiKataStage == 0 || frame < nextMelee_) return true;  // the grab still plays
        const int side = p->specialGrabRight ? 1 : -1;
        if (p->KumiKataStage == 1) {
            // With a full set of action points, the execution is worth the slow motion and the
            // throw: 200 instead of 100.
            if (!p->doActionMode && p->actionPoints >= 3 && !p->focusRefilling && press(view, hand, view.actionButton())) {
                throwing_ = true;
                nextMelee_ = frame + 3;
                return true;
            }
            if (throwing_ || p->doActionMode) {
                // At a grip GRAB throws (so would a sideways swipe).
                if (!press(view, hand, view.grabButton())) swipe(view, hand, side);
                throwing_ = false;
                nextMelee_ = frame + 3;
                return true;
            }
        }
        if (p->KumiKataStage == 2) {
            // The execution waits for the thrown gunman to lie pinned.
            const auto* anim = p->object().getComponent<platform::Animator>();
            const bool pinned =
                anim == nullptr || anim->currentStateInfo(0).isName(side > 0 ? "Melee.PinRight" : "Melee.PinLeft");
            if (!pinned) return true;
        }
        if (!press(view, hand, view.executeButton())) swipe(view, hand, 0);  // or a swipe down
        nextMelee_ = frame + 6;
        return true;
    }
    if (p->KumiKataStage != 0 || p->lockaim) return false;

    const Gunman* g = grabbable();
    if (g == nullptr) return false;
    const float distance = std::fabs(g->dx);
    // Others about to fire while he holds one would shoot him through the execution: then the
    // pistol is quicker.
    // Any other gunman on the screen would have the hitman to himself through the execution.
    const bool alone = std::none_of(gunmen_.begin(), gunmen_.end(),
                                    [&](const Gunman& other) { return &other != g && std::fabs(other.dx) <= kReach; });
    const bool empty = p->ammo == 0 && p->clips == 0;
    if (distance <= kGrabReach && (alone || empty)) {
        // GRAB when the close-range probe already looks his way; otherwise a short swipe toward
        // him turns it and grabs in one frame (a walk after a sprint would first run on, though).
        walk_ = Walk::None;
        grabTarget_ = {};
        if (p->interactDir != signOf(g->dx) || !press(view, hand, view.grabButton())) swipe(view, hand, signOf(g->dx));
        return true;
    }
    if (walk_ == Walk::ToGrab) {
        if (grabTarget_.get() == g->root) return false;  // on the way
        walk_ = Walk::None;
    }
    if (walk_ != Walk::None || p->Movement != 0.0f) return false;
    // Out of rounds he walks up to one. Otherwise only to the wave's last gunman, a far-slot one
    // who has just stopped and is not ready yet (his first shot waits 100 frames): walking up to
    // others costs more hits on the way and during the execution than executions are worth.
    const match::MasterScript* m = view.master();
    const bool last = m->ENEMIES_IN_WAVE - m->ENEMIES_KILLED_IN_WAVE == 1 && alone && g->standing && !g->controls->enemyready &&
                      g->controls->longDistanceFromPlayer && distance < kGrabWalk;
    if (!(empty && distance < kGrabWhenEmpty) && !last) return false;
    const float scale = float(view.engine().time().timeScale());
    const float x = g->root->position().x - float(signOf(g->dx)) * (kGrabReach - 0.4f);
    grabTarget_ = platform::Ref<platform::Object>(g->root);
    walkTo(view, hand, Walk::ToGrab, x, frame + framesToWalk(x - hitman_.x, scale) + kWalkSlack);
    return true;
}

bool AutoplayFight::skipped(const platform::Object* root, uint64_t frame) const {
    return std::any_of(skips_.begin(), skips_.end(), [&](const Skip& s) { return s.root.get() == root && frame < s.until; });
}

const AutoplayFight::Gunman* AutoplayFight::chooseTarget(uint64_t frame) {
    const Gunman* best = nullptr;
    float bestScore = 0.0f;
    for (const Gunman& g : gunmen_) {
        if (std::fabs(g.dx) > kReach || skipped(g.root, frame)) continue;
        // The one about to fire first, then those standing, nearest first; a little loyalty to
        // the current target so the aim does not flit between two.
        float score = std::fabs(g.dx) + (g.ready ? 0.0f : g.standing ? 6.0f : 12.0f);
        if (g.root == target_.get()) score -= 2.0f;
        if (best == nullptr || score < bestScore) {
            best = &g;
            bestScore = score;
        }
    }
    return best;
}

bool AutoplayFight::shoot(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    const player::Player1Controls* p = view.hitman();
    if (p->lockaim || p->actualLockAim || p->inMelee || p->KumiKataStage != 0) return false;
    if (p->ammo == 0 && p->clips == 0) return false;
    if (walk_ == Walk::ToGun || walk_ == Walk::ToGrab) return false;
    const Gunman* target = chooseTarget(frame);
    if (target == nullptr) return false;
    if (target->root != target_.get()) {
        target_ = platform::Ref<platform::Object>(target->root);
        pullsAtTarget_ = 0;
        aimJitter_ = std::uniform_real_distribution<float>(-0.08f, 0.08f)(rng_);
    }
    skips_.erase(std::remove_if(skips_.begin(), skips_.end(), [&](const Skip& s) { return !s.root || frame >= s.until; }),
                 skips_.end());

    const Vec3 aimPoint = target->head + Vec3(0.0f, aimJitter_, 0.0f);
    const Vec2 toHead(aimPoint.x - p->AimOrigin.x, aimPoint.y - p->AimOrigin.y);
    const float distance = glm::length(toHead);
    if (distance < 0.2f) return false;
    const Vec2 aim(p->aimH, p->aimV);
    const float aimLength = glm::length(aim);
    const float error =
        aimLength > 0.0f ? std::acos(std::clamp(glm::dot(aim, toHead) / (aimLength * distance), -1.0f, 1.0f)) : 10.0f;
    if (aimLength < 0.7f || error > std::atan2(kHeadTolerance, distance)) {
        // The stick's horizontal counts four times its vertical in the aim.
        const std::optional<JoystickPlace> stick = view.joystick();
        if (!stick) return false;
        const Vec2 push = glm::normalize(Vec2(toHead.x, 4.0f * toHead.y)) * kStickPush;
        hand.tap(stick->centre + push * stick->travel);
        return true;
    }
    platform::Button* fire = view.fireButton();
    if (frame < nextPull_ || !view.pressable(fire)) return false;
    const std::optional<Vec2> at = view.screenCentre(fire->object());
    if (!at) return false;
    hand.tap(*at);
    nextPull_ = frame + 2;
    if (++pullsAtTarget_ >= kPullsBeforeSkip) {
        skips_.push_back({target_, frame + kSkipFrames});
        target_ = {};
    }
    return true;
}

platform::Object* AutoplayFight::nearestLooseGun(const AutoplayView& view, uint64_t frame) {
    const int kills = view.master()->TotalKillsMade;
    // Pistols are dropped at kills: the scene is searched then (and now and again), not every frame.
    if (kills != killsSeen_ || frame >= nextGunSearch_) {
        killsSeen_ = kills;
        nextGunSearch_ = frame + 30;
        looseGuns_.clear();
        for (enemy::PistolItemScript* item : view.engine().scene().findObjectsOfType<enemy::PistolItemScript>()) {
            looseGuns_.emplace_back(&item->object());
        }
    }
    platform::Object* best = nullptr;
    float bestDistance = kGunReach;
    for (const platform::Ref<platform::Object>& ref : looseGuns_) {
        platform::Object* gun = ref.get();
        if (gun == nullptr || !gun->activeInHierarchy()) continue;
        const auto* item = gun->getComponent<enemy::PistolItemScript>();
        const Vec3 at = gun->position();
        const float dx = std::fabs(at.x - hitman_.x);
        // On his own floor, and not gone before he gets there.
        if (item == nullptr || std::fabs(at.y - hitman_.y) > 2.0f) continue;
        if (dx / kSprintSpeed + 0.3f > enemy::PistolItemScript::kLifetime - item->timer) continue;
        if (dx < bestDistance) {
            best = gun;
            bestDistance = dx;
        }
    }
    return best;
}

bool AutoplayFight::startWalk(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    const player::Player1Controls* p = view.hitman();
    if (p->Movement != 0.0f || p->lockmovement || p->KumiKataStage != 0 || frame < nextWalk_) return false;
    const float scale = float(view.engine().time().timeScale());
    const bool wantsMagazine = p->clips == 0 || (p->ammoUnlocked && p->clips <= 1);
    if (wantsMagazine && readyClose_ == 0) {
        if (platform::Object* gun = nearestLooseGun(view, frame)) {
            const float dx = gun->position().x - hitman_.x;
            if (std::fabs(dx) >= kArrived) {
                gun_ = platform::Ref<platform::Object>(gun);
                walkTo(view, hand, Walk::ToGun, gun->position().x, frame + framesToWalk(dx, scale) + kWalkSlack);
                return true;
            }
        }
    }
    // Crowded on one side: a few steps the other way leave them standing, unready.
    int away = 0;
    if (nearLeft_ >= 2 && nearRight_ == 0) away = 1;
    if (nearRight_ >= 2 && nearLeft_ == 0) away = -1;
    if (closest_ < kTooClose) away = closestSide_ > 0 ? -1 : 1;
    if (away != 0 && std::fabs(hitman_.x + float(away) * kStepBack) < kHome) {
        nextWalk_ = frame + kStepBackPause;
        walkTo(view, hand, Walk::Away, hitman_.x + float(away) * kStepBack, frame + framesToWalk(kStepBack, scale) + kWalkSlack);
        return true;
    }
    // Far from the middle, with no one about to fire: back toward it, away from the spawn points.
    if (std::fabs(hitman_.x) > kHome && readyNear_ == 0) {
        const float x = hitman_.x > 0.0f ? kHome * 0.5f : -kHome * 0.5f;
        walkTo(view, hand, Walk::Home, x, frame + framesToWalk(x - hitman_.x, scale) + kWalkSlack);
        return true;
    }
    return false;
}

}  // namespace app
