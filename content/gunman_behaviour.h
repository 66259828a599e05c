#pragma once
// Puts the gunman's own components on a gunman built by content/: the controller, the walking
// body and the animation driver on its root, the shot sounds on its gun, the impact effects its
// shots leave, and the behaviours its animation states name.
#include "content/gunman.h"

namespace enemy {
class EnemyControls;
}

namespace content {

// Call once per template, before the template is first copied. Returns the controller so the
// level can give it its scene settings.
enemy::EnemyControls& attachGunmanBehaviour(platform::Object& gunmanRoot, const Gunman& parts);

}  // namespace content
