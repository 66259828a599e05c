/*
 * Gives a new canvas object a RectTransform if it lacks one, then registers the canvas with the UI
 * module when that service exists.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace platform {

void Canvas::onCreate() {
    if (object().getComponent<RectTransform>() == nullptr) object().addComponent<RectTransform>();
    if (UiModule* ui = engine().service<UiModule>()) ui->addCanvas(*this);
}

}  // namespace platform
