/*
 * Plays the screens around the fight by tapping their buttons, and tells the caller whether such a
 * screen holds the frame. Each frame the main menu or the controls card is dealt with first, then
 * at most one of the verdict, tally and shop panels. They share one tapping routine, which waits
 * for a button to settle and keeps a single watched button and one pause between them. A step is
 * counted as done only when the hand has become busy, so the panel steps must start with an idle
 * hand.
 */
#include "app/autoplay/autoplay_panels.h"

#include <array>
#include <string_view>

#include "app/autoplay/autoplay_hand.h"
#include "app/autoplay/autoplay_view.h"
#include "content/game_scenes.h"
#include "hud/ControlsCardScript.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "player/Player1Controls.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/ShopMenuScript.h"
#include "screens/VerdictSystemScript.h"

namespace app {

namespace {

// Frames a button must have been pressable before the tap, and the pause after one.
constexpr uint64_t kSettleFrames = 6;
constexpr uint64_t kPauseFrames = 10;
constexpr int kMostPurchases = 6;

// The shop's cards carry the item's name; a copy may add a suffix to its template's name.
bool named(const std::string& name, std::string_view item) {
    // The length test comes first because compare throws when its start lies past the end of the
    // name. "Ammo Up" does not match "Ammo": what follows must be nothing or the copy suffix, so
    // the order of the tests in itemValue is free.
    if (name.size() < item.size() || name.compare(0, item.size(), item) != 0) return false;
    return name.size() == item.size() || name.compare(item.size(), 6, " (Clon") == 0;
}

}  // namespace

// False comes back only when a level exists and no card, panel or game menu is up.
bool AutoplayPanels::play(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    if (view.sceneIndex() == content::kMainMenuScene) return playMenu(view, hand, frame);
    const match::MasterScript* master = view.master();
    if (master == nullptr) return true;
    if (playControlsCard(view, hand, frame)) return true;
    // Both resets stand before the busy test, so a panel that closes during a gesture still starts
    // afresh next time.
    if (!master->currencyPanelEnabled) spedUp_ = false;
    if (!master->shopPanelEnabled) purchases_ = 0;
    if (hand.busy()) {
        return master->verdictPanelEnabled || master->currencyPanelEnabled || master->shopPanelEnabled || master->gameMenuEnabled;
    }
    if (master->verdictPanelEnabled) {
        playVerdict(view, hand, frame);
        return true;
    }
    if (master->currencyPanelEnabled) {
        playTally(view, hand, frame);
        return true;
    }
    if (master->shopPanelEnabled) {
        playShop(view, hand, frame);
        return true;
    }
    return master->gameMenuEnabled;
}

bool AutoplayPanels::playControlsCard(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    match::MasterScript* master = view.master();
    // The search runs once per level; a card not found then is not looked for again until the
    // level changes.
    if (cardLevel_.get() != master) {
        cardLevel_ = platform::Ref<match::MasterScript>(master);
        card_ = platform::Ref<hud::ControlsCardScript>(view.engine().scene().findObjectOfType<hud::ControlsCardScript>(true));
    }
    const hud::ControlsCardScript* card = card_.get();
    if (card == nullptr || !card->showing()) return false;
    // A tap on the right half is no swipe: it only puts the card away.
    if (!hand.busy() && frame % 30 == 0) hand.tap(view.screenSize() * platform::Vec2(0.75f, 0.5f));
    return true;
}

// True means the button has the turn, either still waiting or just tapped, so callers must not
// move on to another button. False means it cannot be tapped now.
bool AutoplayPanels::tapWhenSettled(const AutoplayView& view, AutoplayHand& hand, platform::Button* button, uint64_t frame) {
    if (!view.pressable(button)) {
        // Only the watched button clears the watch. Asking about another, unpressable one leaves
        // the running count alone, which callers that try several buttons in turn depend on.
        if (button == watched_.get()) watched_ = {};
        return false;
    }
    if (button != watched_.get()) {
        watched_ = platform::Ref<platform::Button>(button);
        watchedSince_ = frame;
    }
    // A button first pressable at frame 100 is tapped at 106, and the next tap from here comes no
    // earlier than 116.
    if (frame < watchedSince_ + kSettleFrames || frame < quietUntil_) return true;
    const std::optional<platform::Vec2> at = view.screenCentre(button->object());
    if (!at) return false;
    hand.tap(*at);
    quietUntil_ = frame + kPauseFrames;
    watched_ = {};
    return true;
}

void AutoplayPanels::playTally(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    screens::CurrencyMenuScript* tally = view.tally();
    if (tally == nullptr) return;
    // One press of the speed-up makes the count quick; then continue once it shows.
    if (!spedUp_ && tapWhenSettled(view, hand, tally->speedUpCountButton.get(), frame)) {
        // True is also returned while settling; a busy hand shows that the tap was really made.
        if (hand.busy()) spedUp_ = true;
        return;
    }
    tapWhenSettled(view, hand, tally->continueButton.get(), frame);
}

// Zero means not worth a coin. With health 4 and no clips, the syringe (97) goes before ammo (95),
// but a locked Beard-Up (100) precedes both.
int AutoplayPanels::itemValue(const std::string& item, const AutoplayView& view) {
    const player::Player1Controls* p = view.hitman();
    if (p == nullptr) return 0;
    if (named(item, "Beard-Up")) return p->beardUnlocked ? 0 : 100;  // it gives back more than it costs
    if (named(item, "Ammo Up")) return p->ammoUnlocked ? 0 : 90;
    // With clips left, either fewer than two clips or fewer than four rounds gives 55: three clips
    // and two rounds still count as low.
    if (named(item, "Ammo")) return p->clips == 0 ? 95 : p->clips < 2 || p->ammo < 4 ? 55 : 0;
    if (named(item, "Syringe")) return p->Health < 5.0f ? 97 : p->Health < 8.0f ? 60 : 0;
    if (named(item, "Suit-Up")) return p->suitUnlocked ? 0 : 85;
    if (named(item, "Focus Up")) return p->focusUnlocked ? 0 : 45;
    if (named(item, "Refocus Up")) return p->focusRecoverySpeedUnlocked ? 0 : 40;
    if (named(item, "Focus")) return p->actionPoints < 2 ? 30 : 0;
    if (named(item, "Laser")) return p->laserUnlocked ? 0 : 5;
    return 0;
}

void AutoplayPanels::playShop(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    screens::ShopMenuScript* shop = view.shop();
    const match::MasterScript* master = view.master();
    if (shop == nullptr || master == nullptr) return;
    platform::Button* best = nullptr;
    int bestValue = 0;
    if (master->coins > 0 && purchases_ < kMostPurchases) {
        for (const platform::Ref<platform::Button>& card : shop->itemsInShop) {
            platform::Button* button = card.get();
            if (button == nullptr || !view.pressable(button)) continue;
            const int value = itemValue(button->object().name(), view);
            // Strictly greater, so worthless cards are never chosen and the earlier of two equals
            // wins.
            if (value > bestValue) {
                best = button;
                bestValue = value;
            }
        }
    }
    // The offer is drawn a card a frame: wait for the continue button before choosing.
    if (!view.pressable(shop->continueButton.get())) return;
    if (best != nullptr && tapWhenSettled(view, hand, best, frame)) {
        // Counts taps, not confirmed purchases, so the limit holds even if a tapped card stays on
        // offer.
        if (hand.busy()) ++purchases_;
        return;
    }
    tapWhenSettled(view, hand, shop->continueButton.get(), frame);
}

void AutoplayPanels::playVerdict(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    screens::VerdictSystemScript* verdict = view.verdict();
    if (verdict == nullptr) return;
    platform::Object* announcement = verdict->UnlockedItemPanel.get();
    const std::array<platform::Button*, 4> inOrder = {
        verdict->UnlockedImageButton.get(),
        announcement != nullptr ? announcement->getComponent<platform::Button>() : nullptr,
        verdict->continueFromSliderSystemButton.get(),
        verdict->continueButton.get(),
    };
    // The first button that can be pressed keeps the turn while it settles, holding back those
    // after it.
    for (platform::Button* button : inOrder) {
        if (tapWhenSettled(view, hand, button, frame)) return;
    }
}

}  // namespace app
