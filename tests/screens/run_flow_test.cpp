// Whole runs through the panels with touches on their buttons: a cleared wave's tally, the
// shop and a purchase, the next wave; then the lost verdict at death and the won verdict after
// wave 30, each back to scene 0 with the profile keys written.
#include <gtest/gtest.h>

#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "screens_fixture.h"

namespace keys = frontend::profile_keys;

namespace {

// Touches the middle of a button the way a finger would: down in one frame, up in the next.
void tap(LevelWithPanels& level, const platform::Button& button) {
    auto* input = level.harness.engine().service<platform::InputModule>();
    auto* ui = level.harness.engine().service<platform::UiModule>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(ui, nullptr);
    ui->layoutNow();
    const platform::Vec3 c = button.object().getComponent<platform::RectTransform>()->centre();
    const platform::Vec2 at{c.x, float(input->screenHeight()) - c.y};
    input->inject(platform::ScriptedInput{}.touchDown(7, at));
    level.harness.step(1);
    input->inject(platform::ScriptedInput{}.touchUp(7, at));
    level.harness.step(1);
}

bool shownButton(const platform::Ref<platform::Button>& b) { return b && b->object().activeInHierarchy() && b->interactable; }

}  // namespace

TEST(RunFlow, AClearedWaveGoesThroughTheTallyAndTheShopIntoTheNextWave) {
    LevelWithPanels level;
    ASSERT_EQ(level.master->coins, 1);
    level.player->Health = 4.0f;
    level.clearWave(3, 1, 1, 1, 0);  // 145 points: no coin after wave 1
    ASSERT_TRUE(level.runUntil([&] { return shownButton(level.tally->continueButton); }));
    EXPECT_EQ(level.master->WAVE_COUNT, 2);
    tap(level, *level.tally->continueButton);
    ASSERT_TRUE(level.runUntil([&] { return shownButton(level.shop->continueButton) && level.shop->itemsInShop[2]; }, 200));
    EXPECT_TRUE(level.master->shopPanelEnabled);
    EXPECT_FALSE(level.master->currencyPanelEnabled);
    level.harness.step(2);

    // Buy whatever lies in the first card; the coin goes (or the purse fills for ammunition).
    platform::Button& first = *level.shop->itemsInShop[0];
    const std::string bought = first.object().name();
    tap(level, first);
    EXPECT_TRUE(level.master->coins == 0 || level.master->coins == 999) << bought;

    const int waves = level.master->wavesStarted();
    tap(level, *level.shop->continueButton);
    ASSERT_TRUE(level.runUntil([&] { return level.master->wavesStarted() == waves + 1; }, 60));
    EXPECT_FALSE(level.master->shopPanelEnabled);
    EXPECT_TRUE(level.master->spawnEnabled);
    level.harness.step(2);
    EXPECT_FLOAT_EQ(level.harness.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(level.player->lockaim);
}

TEST(RunFlow, DeathEndsInTheLostVerdictAndBackToSceneZero) {
    LevelWithPanels level([](platform::Harness& h) {
        h.settings().set("development", "GodMode", false);
        h.profile().setInt(keys::kTotalKills, 5);
    });
    level.master->score = 26000.0f;
    level.master->TotalKillsMade = 4;
    level.player->Health = 0.0f;
    level.harness.step(2);
    EXPECT_TRUE(level.master->verdictPanelEnabled);
    screens::VerdictSystemScript& v = *level.verdict;
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    EXPECT_STREQ(v.outcome(), "lost");
    EXPECT_EQ(level.harness.profile().getInt(keys::kTotalKills), 9);
    EXPECT_EQ(level.harness.profile().getInt(keys::kWonOstrelCoins), 1);
    // Nothing unlocked yet: the slider panel's continue first, then the verdict's.
    ASSERT_TRUE(shownButton(v.continueFromSliderSystemButton));
    tap(level, *v.continueFromSliderSystemButton);
    ASSERT_TRUE(shownButton(v.continueButton));
    tap(level, *v.continueButton);
    ASSERT_TRUE(level.runUntil([&] { return level.harness.engine().activeSceneIndex() == 0; }, 30));
    EXPECT_FLOAT_EQ(level.harness.profile().getFloat(keys::kScore), float(26000 + 4 * 25));
}

TEST(RunFlow, TheLastWaveEndsInTheWonVerdict) {
    LevelWithPanels level([](platform::Harness& h) {
        h.profile().setInt(keys::kBeardUnlocked, 1);
        h.profile().setInt(keys::kSuitUnlocked, 1);
        h.profile().setInt(keys::kLaserUnlocked, 1);
    });
    level.master->WAVE_COUNT = 30;
    level.harness.step(1);
    level.clearWave(0, 0, 0, 0, 0);
    level.master->WaveSystem();  // a second call starts nothing more
    EXPECT_FALSE(level.master->currencyPanelEnabled) << "no tally after the last wave";
    screens::VerdictSystemScript& v = *level.verdict;
    ASSERT_TRUE(level.runUntil([&] { return v.ended(); }));
    EXPECT_STREQ(v.outcome(), "won");
    EXPECT_EQ(v.VerdictLineNumber, 10);
    EXPECT_EQ(level.harness.profile().getInt(keys::kWonOstrelCoins), 3);
    EXPECT_EQ(level.harness.profile().getInt(keys::kGoldGun), 1);
    tap(level, *v.continueButton);
    ASSERT_TRUE(level.runUntil([&] { return level.harness.engine().activeSceneIndex() == 0; }, 30));
    // Back in the main menu, whose START fades out and loads a new run (three coins won: the
    // menu asks first, and "no" keeps them).
    auto* pages = level.harness.find<frontend::MenuPages>();
    ASSERT_NE(pages, nullptr);
    level.harness.step(2);
    // The menu opens with its splash; its buttons answer once it has ended, and the run's
    // winnings are credited then.
    ASSERT_TRUE(level.runUntil([&] { return pages->menuScript && pages->menuScript->idle(); }, 400));
    EXPECT_EQ(level.harness.profile().getInt(keys::kOstrelCoins), 3);
    EXPECT_EQ(level.harness.profile().getInt(keys::kWonOstrelCoins), 0);
    tap(level, *pages->startButton->getComponent<platform::Button>());
    level.harness.step(2);
    ASSERT_TRUE(pages->askYes);
    tap(level, *pages->askYes->parent()->find("No")->getComponent<platform::Button>());
    EXPECT_EQ(level.harness.profile().getInt(keys::kOstrelCoins), 3);
    ASSERT_TRUE(level.runUntil([&] { return level.harness.engine().activeSceneIndex() == 1; }, 300));
}
