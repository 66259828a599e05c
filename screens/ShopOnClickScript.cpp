/*
 * Turns a button's click name into a call on the hitman's controls by searching a fixed table of
 * names and member functions, then tells the card look on the same object to show the purchase.
 * The controls are found at start and looked up again on a press if the reference is empty.
 */
#include "screens/ShopOnClickScript.h"

#include "platform/core/scene.h"
#include "player/Player1Controls.h"
#include "screens/ShopCardLook.h"

namespace screens {

void ShopOnClickScript::onStart() { player = scene().findObjectOfType<player::Player1Controls>(); }

bool ShopOnClickScript::invokeMethod(std::string_view name) {
    using Purchase = void (player::Player1Controls::*)();
    struct Handler {
        std::string_view name;
        Purchase purchase;
    };
    static const Handler kHandlers[] = {
        {"BuySyringe", &player::Player1Controls::BuySyringe},
        {"BuyAmmo", &player::Player1Controls::BuyAmmo},
        {"BuyFocus", &player::Player1Controls::BuyFocus},
        {"UnlockSuit", &player::Player1Controls::UnlockSuit},
        {"UnlockLaser", &player::Player1Controls::UnlockLaser},
        {"UnlockAmmo", &player::Player1Controls::UnlockAmmo},
        {"UnlockFocus", &player::Player1Controls::UnlockFocus},
        {"UnlockFocusMoreSpeed", &player::Player1Controls::UnlockFocusMoreSpeed},
        {"UnlockBeard", &player::Player1Controls::UnlockBeard},
    };
    for (const Handler& handler : kHandlers) {
        if (handler.name != name) continue;
        // A press in the frame the item was placed comes before its first frame: look now.
        if (!player) player = scene().findObjectOfType<player::Player1Controls>();
        player::Player1Controls* p = player.get();
        // The name was known, so the result is true even though there is no one to buy for; false
        // is kept for names outside the table.
        if (p == nullptr) return true;
        (p->*handler.purchase)();
        if (ShopCardLook* look = object().getComponent<ShopCardLook>()) look->bought();
        return true;
    }
    return false;
}

}  // namespace screens
