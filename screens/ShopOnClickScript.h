#pragma once
// On each shop item's button: a press asks the hitman for the purchase of the same name.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace player {
class Player1Controls;
}

namespace screens {

class ShopOnClickScript : public platform::ComponentOf<ShopOnClickScript> {
public:
    platform::Ref<player::Player1Controls> player;

    void onStart() override;
    // The button's click reaches a handler by its name: "BuySyringe", "BuyAmmo", "BuyFocus",
    // "UnlockSuit", "UnlockLaser", "UnlockAmmo", "UnlockFocus", "UnlockFocusMoreSpeed",
    // "UnlockBeard".
    bool invokeMethod(std::string_view name) override;
};

}  // namespace screens
