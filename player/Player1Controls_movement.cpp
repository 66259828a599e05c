// Movement, aiming and facing of the hitman's controller: gait from the requested movement, the
// sprint and its run-out, the aim vectors with the lock-on assist, the reticule, facing, the
// look-back and one-handed turns, and the hips' corrections after the animation.
#include <algorithm>
#include <string_view>

#include <glm/geometric.hpp>

#include "enemy/EnemyControls.h"
#include "match/physics_layers.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/input/input_module.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "player/Player1Controls.h"

namespace player {

using platform::Vec3;

namespace {

constexpr float kRayLength = 100.0f;
constexpr float kSprintRunOut = 0.5f;  // seconds the hitman runs on after a sprint
constexpr float kOneHandTurn = 0.5f;   // seconds a one-handed turn lasts
constexpr float kRunShotClock = 1.1f;

Vec3 safeNormalize(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

// The enemy bone a lock-on tag aims at, by the bone's own hit tag ("UpperLeg" and "LowerLeg"
// are the flattened leg boxes, which aim at the right leg's bones).
std::string_view boneTagForLockOn(std::string_view tag) {
    static constexpr std::pair<std::string_view, std::string_view> kTable[] = {
        {"Head", "Head"},
        {"Chest", "Chest"},
        {"Crotch", "Crotch"},
        {"UpperLeg", "RightUpperleg"},
        {"LowerLeg", "RightLowerleg"},
        {"LeftUpperarm", "LeftUpperarm"},
        {"LeftLowerarm", "LeftLowerarm"},
        {"RightUpperarm", "RightUpperarm"},
        {"RightLowerarm", "RightLowerarm"},
        {"LeftUpperleg", "LeftUpperleg"},
        {"LeftLowerleg", "LeftLowerleg"},
        {"RightUpperleg", "RightUpperleg"},
        {"RightLowerleg", "RightLowerleg"},
    };
    for (const auto& [lockTag, boneTag] : kTable) {
        if (tag == lockTag) return boneTag;
    }
    return {};
}

// The collider of the hit enemy's bone with that tag: the bones carry solid colliders, the
// flattened hit boxes are triggers.
const platform::Collider* enemyBone(platform::Collider& hit, std::string_view boneTag) {
    const platform::Object& root = hit.object().root();
    if (root.getComponent<enemy::EnemyControls>() == nullptr) return nullptr;
    for (const platform::Collider* part : root.getComponentsInChildren<platform::Collider>(true)) {
        if (!part->isTrigger() && part->compareTag(boneTag)) return part;
    }
    return nullptr;
}

}  // namespace

void Player1Controls::movementSprintAndGait() {
    const float dt = time().deltaTime();
    const auto* input = engine().service<platform::InputModule>();
    // "LASVP1": a vertical axis, -1 (down) .. 1 (up); shipped on the left stick, W and S.
    y = input != nullptr ? input->getAxis("LASVP1") : 0.0f;
    if (auto* physics = engine().service<platform::PhysicsWorld>()) physics->setGravity(Vec3(0.0f, gravity * weight, 0.0f));

    if (!lockmovement) z = Movement;
    control = z * speed * 0.2f;
    if (sprint) wearesprinting = true;

    if (freesprint) {
        // "RSCP1": the sprint button, pressed in this frame; shipped on the right stick's click
        // and left shift.
        const bool sprintPressed = input != nullptr && input->getButtonDown("RSCP1");
        if (z > 0.75f && sprintPressed) {
            const bool wasOn = sprint;
            sprint = !sprint;
            if (wasOn) {
                stoppedsprintingright = true;
                wearesprinting = false;
            }
        }
        if (z < -0.75f && sprintPressed) {
            const bool wasOn = sprint;
            sprint = !sprint;
            if (wasOn) {
                stoppedsprintingleft = true;
                wearesprinting = false;
            }
        }
    }
    if (z > -0.75f && z < 0.75f) {
        sprint = false;
        // A stop (z = 0) keeps the sprint's momentum for the next walk.
        if (wearesprinting && z < 0.0f) {
            stoppedsprintingleft = true;
            wearesprinting = false;
        }
        if (wearesprinting && z > 0.0f) {
            stoppedsprintingright = true;
            wearesprinting = false;
        }
    }

    float a = z;
    if (stoppedsprintingleft) {
        freesprint = false;
        sprintTimer += dt;
        z = -1.0f;
        a = -1.0f;
        if (sprintTimer >= kSprintRunOut) {
            sprintTimer = 0.0f;
            freesprint = true;
            stoppedsprintingleft = false;
            lockmovement = false;
        }
    }
    if (stoppedsprintingright) {
        freesprint = false;
        sprintTimer += dt;
        z = 1.0f;
        a = 1.0f;
        if (sprintTimer >= kSprintRunOut) {
            sprintTimer = 0.0f;
            freesprint = true;
            stoppedsprintingright = false;
            lockmovement = false;
        }
        wearewalking = false;
        wearerunning = false;
    }

    auto walk = [this](float command) {
        control = command;
        wearewalking = true;
        wearerunning = false;
    };
    auto run = [this](float command) {
        control = command;
        wearerunning = true;
        wearewalking = false;
    };
    auto dash = [this](float command) {
        control = command;
        wearewalking = false;
        wearerunning = false;
    };
    if (a > 0.0f && a <= 0.99f && !sprint) walk(0.05f);
    if (a < 0.0f && a >= -0.99f && !sprint) walk(-0.05f);
    if (a > 0.99f && !sprint) run(0.11f);
    if (a < -0.99f && !sprint) run(-0.11f);
    if (a > 0.75f && sprint) dash(0.2f);
    if (a < -0.75f && sprint) dash(-0.2f);
    if (standing) {
        wearewalking = false;
        wearerunning = false;
    }
}

void Player1Controls::pinToPlane() {
    const Vec3 p = object().position();
    if (p.z != 0.0f) object().setPosition(Vec3(p.x, p.y, 0.0f));
}

void Player1Controls::runAndShootClock() {
    if (enablerunshottimer) {
        runshottimer += time().deltaTime();
        if (runshottimer >= kRunShotClock) enablerunshottimer = false;
    }
    if (!enablerunshottimer) runshottimer = 0.0f;
}

void Player1Controls::aimAndReticule() {
    Aimmagnitude = Vec3(aimH, aimV, 0.0f);
    AimOrigin = object().position() + AimOffset;  // the offset of the previous update

    if (!inMelee) AimOffset = Vec3(0.0f, 3.0f, 0.0f);
    if (sGJudo) {
        if (specialGrabLeft) AimOffset = Vec3(-0.36f, 2.72f, 0.0f);
        if (specialGrabRight) AimOffset = Vec3(0.32f, 2.8f, 0.0f);
    }
    if (KumiKataStage == 2) {
        // A throw cannot aim into the floor.
        if (specialGrabLeft) {
            AimOffset = Vec3(-0.97f, 0.79f, 0.0f);
            aimV = std::max(aimV, 0.01f);
        }
        if (specialGrabRight) {
            AimOffset = Vec3(1.0f, 0.92f, 0.0f);
            aimV = std::max(aimV, 0.01f);
        }
    }
    Aim = Vec3(aimH, aimV, 0.0f);

    Vec3 reticuleDirection;
    if (!lockon) {
        animH = aimH;
        animV = aimV;
        AimFollow = Vec3(aimH, aimV, 0.0f);
        reticuleDirection = AimFollow;
    } else {
        reticuleDirection = Aim;
        if (rweaim == 1 && glm::length(Aimmagnitude) > 0.65f) lockOnAim();
    }

    positionReticule = AimOrigin + safeNormalize(reticuleDirection) * lengthReticule;
    joystickAim();
    lengthReticule = platform::clamp01(glm::length(platform::Vec2(aimH, aimV))) * 3.0f + 1.5f;
}

void Player1Controls::lockOnAim() {
    const float dt = time().deltaTime();
    auto* physics = engine().service<platform::PhysicsWorld>();
    platform::RaycastHit hit;
    const bool found = physics != nullptr &&
                       physics->raycast(AimOrigin, safeNormalize(Aim), kRayLength, platform::layerBit(match::kLayerLockOn), hit);
    if (found) {
        targethit = hit;
        targetcollider = hit.collider;
        if (platform::Collider* target = hit.collider.get()) {
            if (target->compareTag("Target")) {
                AimFollow = target->object().position() - AimOrigin - offsetcol;
            } else if (const std::string_view boneTag = boneTagForLockOn(target->tag()); !boneTag.empty()) {
                if (const platform::Collider* bone = enemyBone(*target, boneTag)) {
                    AimFollow = bone->bounds().center() - AimOrigin;
                }
            }
        }
        t = std::min(t + 5.0f * dt, 1.0f);
    } else {
        t = std::max(t - 5.0f * dt, 0.0f);
        // The assist lets go of the target only once its blend has died away.
        if (t == 0.0f) AimFollow = Vec3(aimH, aimV, 0.0f);
    }
    animH = aimH;
    animV = aimV;
}

void Player1Controls::reticuleFacingAndTurns() {
    if (!actualLockAim) {
        if (platform::Object* reticule = AimReticule.get()) reticule->setPosition(positionReticule);
        if (glm::length(Aimmagnitude) < deadzone) {
            Aimmagnitude = Vec3(0.0f);
            Aim = Vec3(0.0f);
            rweaim = 0;
        } else {
            rweaim = 1;
        }
        // With the laser sight the reticule stays hidden.
        if (platform::Object* reticule = AimReticule.get()) reticule->setActive(rweaim == 1 && !laserUnlocked);
    }
    if (showraycasts) drawDebugRays();
    faceAndLookBack();
    if (!inMelee) oneHandedTurns();
}

std::array<Player1Controls::DebugRay, 5> Player1Controls::debugRays() const {
    const platform::Object* gunAim = GunAim.get();
    const Vec3 barrel = gunAim != nullptr ? gunAim->position() : object().position();
    // The probe starts where the close-range probe is cast from: the hitman's own point, raised
    // with the vertical stick.
    const Vec3 probe = object().transformPoint(Vec3(0.0f, y * 1.4f + 2.0f, 0.0f));
    return {{
        {AimOrigin, Aim * kRayLength, platform::Vec4(0.0f, 1.0f, 0.0f, 1.0f)},
        {AimOrigin, AimFollow * lengthReticule, platform::Vec4(1.0f)},
        {AimOrigin, AimFollow * kRayLength, platform::Vec4(1.0f, 0.0f, 0.0f, 1.0f)},
        {barrel, GunAimFollow * kRayLength, platform::Vec4(0.0f, 0.0f, 0.0f, 1.0f)},
        {probe, Interact, platform::Vec4(1.0f, 1.0f, 0.0f, 1.0f)},
    }};
}

void Player1Controls::drawDebugRays() {
    // Drawn for this frame only, when pictures are drawn at all; the physics world's own ray
    // view (every cast in the world) stays off.
    auto* renderer = engine().service<platform::Renderer>();
    if (renderer == nullptr) return;
    for (const DebugRay& ray : debugRays()) renderer->drawDebugRay(ray.origin, ray.direction, ray.colour);
}

void Player1Controls::faceAndLookBack() {
    standing = z > -0.001f && z < 0.001f;
    if (aimH > deadzone) {
        faceright = true;
        faceleft = false;
    }
    if (aimH < -deadzone) {
        faceright = false;
        faceleft = true;
    }
    // Walking away from the last aim without aiming turns the aim round, once per direction.
    if (AimFollow.x > 0.0f && control < -0.06f && rweaim == 0 && laleft == 0) {
        aimH = -aimH;
        animH = -animH;
        laleft = 1;
        rweaim = 1;
        faceleft = true;
        faceright = false;
    }
    if (AimFollow.x < 0.0f) {
        if (control < 0.0f) laleft = 0;
        if (control > 0.06f && rweaim == 0 && laright == 0) {
            aimH = -aimH;
            animH = -animH;
            laright = 1;
            rweaim = 1;
            faceright = true;
            faceleft = false;
        }
    }
    if (AimFollow.x > 0.0f && control > 0.0f) laright = 0;
}

void Player1Controls::oneHandedTurns() {
    const float dt = time().deltaTime();
    if (aimV < -0.8f || aimV > 0.8f || !(z > -0.001f && z < 0.001f)) {
        xpos = xneg = onehandleft = onehandright = false;
    }
    if (aimH > deadzone) {
        xpos = true;
        onehandleft = false;
    }
    if (aimH < -deadzone && xpos) {
        xpos = false;
        onehandleft = true;
    }
    if (onehandleft) {
        l += dt;
        xneg = false;
        if (l >= kOneHandTurn) {
            onehandleft = false;
            l = 0.0f;
        }
    }
    if (onehandright) {
        r += dt;
        xpos = false;
        if (r >= kOneHandTurn) {
            onehandright = false;
            r = 0.0f;
        }
    }
    if (aimH < -deadzone) {
        xneg = true;
        onehandright = false;
    }
    if (aimH > deadzone && xneg) {
        xneg = false;
        onehandright = true;
    }
}

void Player1Controls::onLateUpdate() {
    platform::Object* hips = RootHips.get();
    if (hips != nullptr && bodytimer >= 0.73f) {
        Vec3 p = hips->position();
        p.x = positionofroot;
        hips->setPosition(p);
    }
    if (ReverseTransitionRotationLefthand && wearewalking) {
        // The hips turn once round over 0.4 s on top of the animated pose.
        v = std::min(v + 2.5f * time().deltaTime(), 1.0f);
        c = platform::lerp(0.0f, 360.0f, v);
        if (hips != nullptr) {
            const Vec3 e = hips->eulerAngles();
            hips->setEulerAngles(Vec3(e.x, e.y + c, e.z));
        }
    } else if (wearerunning) {
        v = 0.0f;
        c = 0.0f;
    }
    if (faceright) {
        ReverseTransitionRotationLefthand = false;
        v = 0.0f;
        c = 0.0f;
    }
}

}  // namespace player
