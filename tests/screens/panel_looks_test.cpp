// What the panels show beyond their counting rules: the shop marks the card that is selected or
// pointed at, greys what cannot be bought, and answers a purchase with a flash and a chime; the
// verdict says whether the run was won, what the bonus added and which item it unlocked, and
// shows no empty box before its line; the HUD steps back under every open panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/level_hud.h"
#include "frontend/profile_keys.h"
#include "hud/HudUnderPanels.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "screens/ShopCardLook.h"
#include "screens_fixture.h"

namespace {

bool openShop(LevelWithPanels& level) {
    level.master->shopPanelEnabled = true;
    level.shop->startSequence(level.shop->AddItems());
    return level.runUntil([&] { return level.shop->itemsInShop[2] && level.continueShown(level.shop->continueButton); }, 400);
}

int chimes(platform::Harness& harness, const std::string& clip) {
    const auto* audio = harness.engine().service<platform::AudioModule>();
    if (audio == nullptr) return 0;
    return int(std::count_if(audio->played().begin(), audio->played().end(),
                             [&](const platform::PlayRecord& r) { return r.clip == clip; }));
}

const platform::Graphic* named(const platform::Object& card, const char* name) {
    for (const platform::Object* child : card.children()) {
        if (child->name() != name) continue;
        if (const auto* image = child->getComponent<platform::Image>()) return image;
        if (const auto* text = child->getComponent<platform::Text>()) return text;
    }
    return nullptr;
}

}  // namespace

TEST(PanelLooks, TheShopMarksTheSelectedCardGreysWhatCannotBeBoughtAndAnswersAPurchase) {
    LevelWithPanels level;
    level.master->coins = 2;
    ASSERT_TRUE(openShop(level));
    level.harness.step(2);
    platform::Button& first = *level.shop->itemsInShop[0];
    platform::Button& second = *level.shop->itemsInShop[1];
    const platform::Vec4 resting = first.image()->tint();

    // Keys and the pad select a card; the selected card takes a colour of its own.
    auto* ui = level.harness.engine().service<platform::UiModule>();
    ui->setSelected(&second.object());
    level.harness.step(1);
    EXPECT_NE(second.image()->tint(), resting) << "the selected card stands out";
    EXPECT_EQ(first.image()->tint(), resting);

    // A purchase flashes the card, swells the coin count and chimes.
    auto* look = first.object().getComponent<screens::ShopCardLook>();
    ASSERT_NE(look, nullptr);
    const int before = chimes(level.harness, look->chime);
    first.click();
    level.harness.step(1);
    EXPECT_EQ(chimes(level.harness, look->chime), before + 1);
    ASSERT_TRUE(look->flash);
    EXPECT_GT(look->flash->color.a, 0.2f);
    EXPECT_GT(level.shop->coinAmount->object().localScale().x, 1.1f);
    level.harness.step(screens::ShopCardLook::kFlashFrames + 2);
    EXPECT_EQ(look->flash->color.a, 0.0f) << "the flash passes";
    EXPECT_FLOAT_EQ(level.shop->coinAmount->object().localScale().x, 1.0f);

    // At 0 coins the shop stops every card, and each card greys its picture, name and price.
    level.master->coins = 0;
    level.harness.step(2);
    for (const auto& item : level.shop->itemsInShop) {
        SCOPED_TRACE(item->object().name());
        EXPECT_FALSE(item->interactable);
        EXPECT_TRUE(item->object().getComponent<screens::ShopCardLook>()->greyed());
        for (const char* part : {"Picture", "Name", "Blurb"}) {
            const platform::Graphic* g = named(item->object(), part);
            ASSERT_NE(g, nullptr) << part;
            EXPECT_LT(g->drawnColor().a, 0.8f * g->color.a + 1e-4f) << part;
            EXPECT_LT(g->tint().r, 0.5f) << part;
        }
    }
    // A press on a greyed card buys nothing and stays silent.
    const int silent = chimes(level.harness, look->chime);
    level.shop->itemsInShop[1]->click();
    level.harness.step(1);
    EXPECT_EQ(chimes(level.harness, look->chime), silent);
}

TEST(PanelLooks, TheHudStepsBackUnderAnOpenPanelAndComesBackAfter) {
    LevelWithPanels level;
    auto* under = level.harness.find<hud::HudUnderPanels>();
    ASSERT_NE(under, nullptr);
    ASSERT_TRUE(under->shade);
    level.harness.step(2);
    EXPECT_FLOAT_EQ(under->shade->color.a, 1.0f);
    level.clearWave(3, 1, 1, 0, 0);
    level.harness.step(30);
    EXPECT_FLOAT_EQ(under->shade->color.a, under->dimmedAlpha) << "the tally is open";
    // The score keeps its own look: the tally counts the wave's points into it.
    EXPECT_NE(level.master->scoreText->material, under->shade);
    level.master->currencyPanelEnabled = false;
    level.master->shopPanelEnabled = false;
    level.harness.step(30);
    EXPECT_FLOAT_EQ(under->shade->color.a, 1.0f);
}

TEST(PanelLooks, TheVerdictSaysHowTheRunEndedWhatTheBonusAddedAndWhatItUnlocked) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        LevelWithPanels level([](platform::Harness& h) { h.profile().setInt(frontend::profile_keys::kTotalHeadshots, 150); });
        screens::VerdictSystemScript& v = *level.verdict;
        level.master->score = 1200.0f;
        level.master->TotalKillsMade = 4;
        level.master->TotalHeadshotsMade = 2;
        level.master->verdictPanelEnabled = true;
        EXPECT_FALSE(v.verdictBox->activeSelf()) << "no box waits for the line";
        level.master->startSequence(v.ProcessVerdict(won));
        level.harness.step(1);
        EXPECT_EQ(v.headline->text, won ? v.wonHeadline : v.lostHeadline);
        EXPECT_FALSE(v.headline->text.empty());
        ASSERT_TRUE(level.runUntil([&] { return v.pauseVerdictSequence; }, 3000));
        EXPECT_EQ(v.bonusText->text, v.bonusPrefix + std::to_string(4 * 25 + 2 * 50));
        EXPECT_EQ(v.unlockedItemName->text, v.itemNames[0]) << "the beard is announced by name";
        EXPECT_FALSE(v.verdictBox->activeSelf()) << "the sliders are up; the line's box is not";
        v.UnlockedItemPanel->getComponent<platform::Button>()->click();
        level.harness.step(120);
        v.UnlockedImageButton->click();
        ASSERT_TRUE(level.runUntil([&] { return v.ended(); }, 3000));
        EXPECT_FALSE(v.verdictBox->activeSelf());
        v.continueFromSliderSystemButton->click();
        level.harness.step(2);
        EXPECT_TRUE(v.verdictBox->activeInHierarchy()) << "the box comes with its line";
        EXPECT_FALSE(v.verdictText->text.empty());
    }
}
