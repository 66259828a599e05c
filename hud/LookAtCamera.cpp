/*
 * Keeps the camera it last used in a handle and searches the scene again only when that one is
 * gone, disabled or no longer main; with no such camera the object keeps its rotation.
 */
#include "hud/LookAtCamera.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace hud {

void LookAtCamera::onUpdate() {
    const platform::Camera* camera = camera_.get();
    if (camera == nullptr || !camera->isMain || !camera->enabled()) {
        camera = nullptr;
        for (platform::Camera* c : scene().findObjectsOfType<platform::Camera>()) {
            if (c->isMain && c->enabled()) {
                camera_ = c;
                camera = c;
                break;
            }
        }
    }
    if (camera != nullptr) object().lookAt(camera->object().position());
}

}  // namespace hud
