// The shop: the draw of three different items, the unlocked cosmetics joining the list, dead
// buttons at 0 coins, every purchase's effect and coins, and a bought upgrade gone for the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "frontend/profile_keys.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"

using platform::Ref;

namespace {

// Opens the shop the way the tally's continue does, and waits until the offer is placed.
bool openShop(LevelWithPanels& level) {
    // The panel flag goes up before the AddItems sequence starts, so the master already counts the
    // shop as open while the cards are being placed.
    level.master->shopPanelEnabled = true;
    level.shop->startSequence(level.shop->AddItems());
    // Two waits in order: first the continue button is shown, then the slot holds its cards. The
    // expected count follows the list, so two items wait for two cards and nine wait for three. A
    // timeout in either wait returns false, which callers assert on.
    return level.runUntil([&] { return level.continueShown(level.shop->continueButton); }, 400) &&
           level.runUntil([&] { return level.shop->ItemSlot->childCount() == std::min<size_t>(3, level.shop->Items.size()); },
                          400);
}

// The names go into a set, so duplicates collapse: a size of 3 proves three different items, not
// merely three cards.
std::set<std::string> offeredNames(const LevelWithPanels& level) {
    std::set<std::string> names;
    for (const platform::Object* child : level.shop->ItemSlot->children()) {
        // A destroyed card can still hang under the slot for a while; skipping it keeps the cards
        // of an earlier visit out of the result.
        if (!child->isBeingDestroyed()) names.insert(child->name());
    }
    return names;
}

// Narrows the shop's list to the given names, in the list's own order. A name the list doesn't
// hold is silently left out. Call it before openShop, so that the draw works on the narrowed list.
void keepOnly(LevelWithPanels& level, std::initializer_list<const char*> names) {
    std::vector<Ref<platform::Object>> kept;
    for (const auto& item : level.shop->Items) {
        for (const char* name : names) {
            if (item->name() == name) kept.push_back(item);
        }
    }
    level.shop->Items = kept;
}

}  // namespace

TEST(Shop, OffersThreeDifferentItemsAndTheCosmeticsOnlyOnceUnlocked) {
    LevelWithPanels plain;
    EXPECT_GE(plain.shop->Items.size(), 6u) << "the refills and the other upgrades are on sale";
    for (const auto& item : plain.shop->Items) {
        EXPECT_TRUE(item->name() != "Suit-Up" && item->name() != "Laser" && item->name() != "Beard-Up");
    }
    ASSERT_TRUE(openShop(plain));
    EXPECT_EQ(offeredNames(plain).size(), 3u);

    // The unlock keys must be in the profile before the level is built, hence the callback and a
    // second level instead of changing the first.
    LevelWithPanels unlocked([](platform::Harness& h) {
        namespace keys = frontend::profile_keys;
        h.profile().setInt(keys::kSuitUnlocked, 1);
        h.profile().setInt(keys::kLaserUnlocked, 1);
        h.profile().setInt(keys::kBeardUnlocked, 1);
    });
    // Asserted rather than expected, because the indexes below count back from the end: with three
    // more items than the plain list, n - 3 can't wrap below zero.
    ASSERT_EQ(unlocked.shop->Items.size(), plain.shop->Items.size() + 3);
    const size_t n = unlocked.shop->Items.size();
    EXPECT_EQ(unlocked.shop->Items[n - 3]->name(), "Suit-Up");
    EXPECT_EQ(unlocked.shop->Items[n - 2]->name(), "Laser");
    EXPECT_EQ(unlocked.shop->Items[n - 1]->name(), "Beard-Up");
}

TEST(Shop, WithExactlyThreeOrFewerItemsOffersThemAll) {
    // At or below three items the draw has no choice left, so the offer must equal the whole list,
    // and a short list must not keep the shop waiting for a third card.
    for (const auto& names : {std::set<std::string>{"Syringe", "Ammo", "Focus"}, std::set<std::string>{"Syringe", "Focus"},
                              std::set<std::string>{"Ammo"}}) {
        LevelWithPanels level;
        std::vector<Ref<platform::Object>> kept;
        for (const auto& item : level.shop->Items) {
            if (names.count(item->name()) != 0) kept.push_back(item);
        }
        level.shop->Items = kept;
        ASSERT_TRUE(openShop(level)) << names.size() << " items";
        EXPECT_EQ(offeredNames(level), names);
    }
}

TEST(Shop, TypesTheShopkeepersLineInRealTimeAndClosesIntoTheNextWave) {
    LevelWithPanels level;
    ASSERT_TRUE(openShop(level));
    const std::string& line = level.shop->randomShopLine[size_t(level.shop->randomMessage)];
    ASSERT_TRUE(level.runUntil([&] { return level.shop->shopText->text == line; }, 1000));
    // Taken before the clicks, so that the two presses in a row can be shown to start one wave and
    // not two.
    const int wavesBefore = level.master->wavesStarted();
    level.shop->continueButton->click();
    level.shop->continueButton->click();
    level.harness.step(25);
    EXPECT_EQ(level.master->wavesStarted(), wavesBefore + 1);
    EXPECT_FALSE(level.master->shopPanelEnabled);
    EXPECT_EQ(offeredNames(level).size(), 0u);
    EXPECT_TRUE(level.shop->shopText->text.empty());
    EXPECT_FALSE(level.shop->continueButton->object().activeSelf());
}

TEST(Shop, ItemButtonsGoDeadAtZeroCoins) {
    LevelWithPanels level;
    // Exactly three items, so the Syringe is on offer whatever the draw does.
    keepOnly(level, {"Syringe", "Focus", "Focus Up"});
    level.master->coins = 1;
    ASSERT_TRUE(openShop(level));
    level.harness.step(2);
    for (const auto& button : level.shop->itemsInShop) ASSERT_TRUE(button && button->interactable);
    platform::Button* syringe = nullptr;
    for (const auto& button : level.shop->itemsInShop) {
        if (button->object().name() == "Syringe") syringe = button.get();
    }
    ASSERT_NE(syringe, nullptr);
    // Lowered first, so that the refill to 10 is visible.
    level.player->Health = 3.0f;
    syringe->click();
    EXPECT_EQ(level.master->coins, 0);
    EXPECT_FLOAT_EQ(level.player->Health, 10.0f);
    // The buttons follow the coin count on an update, so the purchase needs one more frame before
    // they go dead.
    level.harness.step(1);
    for (const auto& button : level.shop->itemsInShop) EXPECT_FALSE(button->interactable);
    level.player->Health = 3.0f;
    syringe->click();
    EXPECT_FLOAT_EQ(level.player->Health, 3.0f) << "a dead button buys nothing";
}

// One purchase: the coins before and after it, and whether the item's name must vanish from the
// list.
struct PurchaseCase {
    const char* item;
    int coinsBefore;
    int coinsAfter;
    bool removed;
};

class Purchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(Purchase, AppliesItsEffectAndCoinsAndLeavesTheListAsItSays) {
    const PurchaseCase c = GetParam();
    LevelWithPanels level([](platform::Harness& h) {
        namespace keys = frontend::profile_keys;
        // All three cosmetics are unlocked for every row, so that keepOnly finds the item
        // whichever one the row names.
        h.profile().setInt(keys::kSuitUnlocked, 1);
        h.profile().setInt(keys::kLaserUnlocked, 1);
        h.profile().setInt(keys::kBeardUnlocked, 1);
    });
    keepOnly(level, {c.item});
    // Two entries of the same name: a bought upgrade drops them all.
    level.shop->Items.push_back(level.shop->Items.front());
    level.master->coins = c.coinsBefore;
    ASSERT_TRUE(openShop(level));
    player::Player1Controls& p = *level.player;
    // Everything a refill touches is run down first, so a full value afterwards can only come from
    // the purchase.
    p.Health = 2.0f;
    p.ammo = 1;
    p.clips = 0;
    p.actionPoints = 0;
    p.focusMeter = 0.2f;
    // The checks follow without a step, so the click itself must apply the coins, the list and the
    // effect.
    level.shop->itemsInShop[0]->click();
    EXPECT_EQ(level.master->coins, c.coinsAfter);
    const bool stillListed =
        std::any_of(level.shop->Items.begin(), level.shop->Items.end(), [&](const auto& item) { return item->name() == c.item; });
    EXPECT_EQ(stillListed, !c.removed);

    const std::string item = c.item;
    if (item == "Syringe") {
        EXPECT_FLOAT_EQ(p.Health, 10.0f);
        EXPECT_FLOAT_EQ(p.healthSlider->value(), 10.0f);
        EXPECT_FLOAT_EQ(p.redHealthSlider->value(), 10.0f);
    }
    if (item == "Ammo" || item == "Ammo Up") {
        EXPECT_EQ(p.ammo, 7);
        EXPECT_EQ(p.clips, 2);
    }
    if (item == "Focus" || item == "Focus Up" || item == "Refocus Up") {
        EXPECT_EQ(p.actionPoints, 3);
        EXPECT_FLOAT_EQ(p.focusMeter, 1.0f);
    }
    // Each flag is compared with the item bought, so a purchase that sets another item's flag
    // fails too. The profile unlock alone leaves the cosmetic flags false.
    EXPECT_EQ(p.ammoUnlocked, item == "Ammo Up");
    EXPECT_EQ(p.focusUnlocked, item == "Focus Up");
    EXPECT_EQ(p.focusRecoverySpeedUnlocked, item == "Refocus Up");
    EXPECT_EQ(p.suitUnlocked, item == "Suit-Up");
    EXPECT_EQ(p.laserUnlocked, item == "Laser");
    EXPECT_EQ(p.beardUnlocked, item == "Beard-Up");

    // The gear shows from the next update on.
    level.harness.step(1);
    if (item == "Suit-Up") {
        EXPECT_TRUE(p.Suitjacket->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryItem, Purchase,
                         ::testing::Values(PurchaseCase{"Syringe", 2, 1, false}, PurchaseCase{"Ammo", 1, 999, false},
                                           PurchaseCase{"Focus", 3, 2, false}, PurchaseCase{"Suit-Up", 1, 0, true},
                                           PurchaseCase{"Laser", 2, 1, true}, PurchaseCase{"Ammo Up", 5, 999, true},
                                           PurchaseCase{"Focus Up", 1, 0, true}, PurchaseCase{"Refocus Up", 1, 0, true},
                                           PurchaseCase{"Beard-Up", 1, 2, true}, PurchaseCase{"Beard-Up", 999, 999, true}),
                         [](const auto& test) {
                             // Test names may hold only letters, digits and underscores:
                             // "Beard-Up" with 1 coin becomes Beard_Up_1. The coin count keeps the
                             // two Beard-Up rows apart.
                             std::string name = std::string(test.param.item) + "_" + std::to_string(test.param.coinsBefore);
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                                 '_');
                             return name;
                         });

TEST(Shop, ABoughtUpgradeIsGoneFromTheNextDraw) {
    LevelWithPanels level;
    keepOnly(level, {"Syringe", "Ammo", "Focus", "Focus Up"});
    level.master->coins = 5;
    // Keep opening until the upgrade is on offer, buy it, and see every later draw without it.
    bool bought = false;
    for (int visit = 0; visit < 6; ++visit) {
        ASSERT_TRUE(openShop(level));
        const std::set<std::string> names = offeredNames(level);
        // The names were read before this visit's purchase, so the check first applies on the
        // visit after it. Three items then remain, and the offer must be exactly those.
        if (bought) {
            EXPECT_EQ(names.count("Focus Up"), 0u);
            EXPECT_EQ(names, (std::set<std::string>{"Syringe", "Ammo", "Focus"}));
        }
        for (const auto& button : level.shop->itemsInShop) {
            if (!bought && button && button->object().name() == "Focus Up") {
                button->click();
                bought = true;
            }
        }
        level.shop->continueButton->click();
        // Lets the closing finish and empty the slot, so the next openShop doesn't count the old
        // cards as its own.
        level.harness.step(25);
    }
    // Without a purchase the checks inside the loop would never have run.
    EXPECT_TRUE(bought);
}
