#pragma once
// A window taller than it is wide shows only a narrow strip of the floor, so the gunmen walk in
// unseen: while the screen is in portrait the hint (a HUD node asking for the screen to be
// turned or the window widened) is shown, and hidden again once the screen is wider than tall.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace hud {

class TurnSidewaysHint : public platform::ComponentOf<TurnSidewaysHint> {
public:
    platform::Ref<platform::Object> hint;  // scene

    void onUpdate() override;
};

}  // namespace hud
