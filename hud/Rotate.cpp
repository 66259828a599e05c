/*
 * Reads the object's angles once at the start, then advances and writes back its own copy.
 */
#include "hud/Rotate.h"

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace hud {

void Rotate::onStart() { angle = object().eulerAngles(); }

void Rotate::onUpdate() {
    angle.y += kDegreesPerSecond * time().deltaTime();
    object().setEulerAngles(angle);
}

}  // namespace hud
