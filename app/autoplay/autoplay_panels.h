#pragma once
// The built-in player outside the fight: the menu (autoplay_menu.cpp), the coin tally (the speed-up,
// then continue), the shop (the items that help most while coins last, then continue) and the
// verdict (acknowledging unlocks, then the way back to the menu). Every press is a tap on the
// button's rectangle.
#include <cstdint>
#include <string>

#include "platform/core/handle.h"

namespace platform {
class Button;
}
namespace frontend {
class MainMenuScript;
class MenuPages;
}  // namespace frontend
namespace hud {
class ControlsCardScript;
}
namespace match {
class MasterScript;
}

namespace app {

class AutoplayHand;
class AutoplayView;

class AutoplayPanels {
public:
    // True when a panel or the menu is showing (the fight then waits), whether or not a tap was
    // made this frame.
    bool play(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);

    // How much an item helps the hitman as he stands; 0 for no purchase.
    static int itemValue(const std::string& item, const AutoplayView& view);

private:
    bool tapWhenSettled(const AutoplayView& view, AutoplayHand& hand, platform::Button* button, uint64_t frame);
    bool playMenu(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    void playTally(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    void playShop(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    void playVerdict(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);
    // The first run's controls card: read a moment, then a tap on the right half puts it away.
    bool playControlsCard(const AutoplayView& view, AutoplayHand& hand, uint64_t frame);

    // A button is pressed once it has been pressable for a few frames in a row (as an eye
    // would see a panel arrive), and not again for a while after a press.
    platform::Ref<platform::Button> watched_;
    uint64_t watchedSince_ = 0;
    uint64_t quietUntil_ = 0;
    bool spedUp_ = false;
    // Purchases in this visit to the shop: a few at most, so a card that changed nothing
    // cannot keep the player in the shop.
    int purchases_ = 0;
    // The menu's controller and pages, looked for again at most every few frames while absent.
    platform::Ref<frontend::MainMenuScript> menu_;
    platform::Ref<frontend::MenuPages> pages_;
    uint64_t menuSearchAt_ = 0;
    // The level's controls card, looked for once per level.
    platform::Ref<hud::ControlsCardScript> card_;
    platform::Ref<match::MasterScript> cardLevel_;
};

}  // namespace app
