/*
 * Compares the screen's height with its width on each update and switches the hint only when its
 * state differs; a square screen counts as landscape.
 */
#include "hud/TurnSidewaysHint.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"

namespace hud {

void TurnSidewaysHint::onUpdate() {
    const auto* input = engine().service<platform::InputModule>();
    platform::Object* node = hint.get();
    if (input == nullptr || node == nullptr) return;
    const platform::Vec2 screen = input->screenSize();
    const bool portrait = screen.y > screen.x;
    if (node->activeSelf() != portrait) node->setActive(portrait);
}

}  // namespace hud
