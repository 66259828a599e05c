#include "hud/AmmoAnimationArray.h"

#include "hud/AmmoBulletAnimation.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/Player1Controls.h"

namespace hud {

player::Player1Controls* AmmoAnimationArray::controls() const {
    const platform::Object* p = player.get();
    return p != nullptr ? p->getComponent<player::Player1Controls>() : nullptr;
}

float AmmoAnimationArray::cameraX() const {
    const platform::Object* camera = mainCamera.get();
    return camera != nullptr ? camera->localPosition().x : 0.0f;
}

void AmmoAnimationArray::onStart() {
    if (!mainCamera) {
        for (platform::Camera* c : scene().findObjectsOfType<platform::Camera>()) {
            if (c->isMain) {
                mainCamera = c->object();
                break;
            }
        }
    }
    if (const player::Player1Controls* p = controls()) ammo_ = p->ammo + 1;
    lastCameraX_ = cameraX();
}

void AmmoAnimationArray::onUpdate() {
    player::Player1Controls* p = controls();
    if (p == nullptr) return;
    if (p->SingleFrameShot && ammo_ != 0) {
        ammo_ = ammo_ - 1;
        if (size_t(ammo_) < bullet.size()) {
            if (AmmoBulletAnimation* cartridge = bullet[size_t(ammo_)].get()) cartridge->bulletAvailable = true;
        }
        p->SingleFrameShot = false;
    }
    const bool first = p->clips >= 1;
    const bool second = p->clips >= 2;
    if (p->clips >= 0 && p->clips <= 2) {
        if (magazines.size() > 0 && magazines[0]) magazines[0]->setActive(first);
        if (magazines.size() > 1 && magazines[1]) magazines[1]->setActive(second);
    }
}

void AmmoAnimationArray::onLateUpdate() {
    // The row stands in the camera's view and moves with it; a spent shell is a free body in the
    // world, so it is carried by the camera's move along x of this frame to stay beside the row.
    // (Moving it by the camera's whole x, its place in the level, would throw it off the screen.)
    const float x = cameraX();
    const float moved = x - lastCameraX_;
    lastCameraX_ = x;
    if (moved == 0.0f) return;
    for (size_t i = 1; i < bullet.size(); ++i) {
        const AmmoBulletAnimation* cartridge = bullet[i].get();
        if (cartridge == nullptr) continue;
        const platform::Rigidbody* body = cartridge->rbShell.get();
        platform::Object* shell = cartridge->shell.get();
        if (body == nullptr || shell == nullptr || body->isKinematic()) continue;
        platform::Vec3 at = shell->position();
        at.x += moved;
        shell->setPosition(at);
    }
}

void AmmoAnimationArray::resetBullets() {
    ammo_ = kFullRow;
    for (const platform::Ref<AmmoBulletAnimation>& ref : bullet) {
        if (AmmoBulletAnimation* cartridge = ref.get()) cartridge->startReset();
    }
}

}  // namespace hud
