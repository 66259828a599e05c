/*
 * Runs the tally shown after a wave as one long coroutine that counts, awards coins, updates the
 * score and then shows the continue button. Button clicks arrive by name through invokeMethod and
 * either enlarge the counting steps or leave the screen. The counting steps are shared state: the
 * tally reads them at every step, the speed-up changes them, and leaving restores the values saved
 * at start. Leaving branches on the coins held, into the shop or straight into the next wave.
 */
#include "screens/CurrencyMenuScript.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "match/MasterScript.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/ShopMenuScript.h"
#include "screens/panel_fade.h"

namespace screens {

namespace {

void setText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* t = text.get()) t->text = value;
}

void show(const platform::Ref<platform::Button>& button, bool shown) {
    if (platform::Button* b = button.get()) b->object().setActive(shown);
}

// One step of a count waits a frame when it falls on the counting step; a step below 1 (a scene
// fault) counts as 1 rather than dividing by zero.
bool waitsAt(int i, int step) { return i % std::max(step, 1) == 0; }

}  // namespace

int CurrencyMenuScript::wavePoints(int kills, int headshots, int bodyShots, int limbShots, int executions) {
    return kills * 25 + headshots * 50 + bodyShots * 15 + limbShots * 5 + executions * 100;
}

// For example, wave 4 gives 500, wave 5 keeps that 500, waves 6 to 9 give 1000, and wave 10 keeps
// 1000. The multiple-of-five rule ends at 25, so wave 30 gives 3000.
int CurrencyMenuScript::coinThreshold(int waveCount, int previous) {
    if (waveCount <= 4) return 500;
    if (waveCount % 5 == 0 && waveCount <= 25) return previous;
    if (waveCount <= 9) return 1000;
    if (waveCount <= 14) return 1500;
    if (waveCount <= 19) return 2000;
    if (waveCount <= 24) return 2500;
    return 3000;
}

void CurrencyMenuScript::onStart() {
    if (fadeInAndOut) fadeInAndOut->color = platform::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    // Kept so that resetTexts can undo the speed-up for the next tally.
    oldSpeedCount = speedCount;
    oldTotalSpeedCount = totalSpeedCount;
}

bool CurrencyMenuScript::invokeMethod(std::string_view name) {
    if (name == "MakeCountingFaster") {
        MakeCountingFaster();
    } else if (name == "ToShop") {
        ToShop();
    } else {
        return false;
    }
    return true;
}

void CurrencyMenuScript::refreshCoins() {
    if (match::MasterScript* m = master.get()) setText(coinAmount, "x " + std::to_string(m->coins));
}

platform::Sequence CurrencyMenuScript::CalculateCurrency() {
    show(speedUpCountButton, true);
    if (platform::Button* b = fireButton.get()) b->interactable = false;
    if (platform::Button* b = actionButton.get()) b->interactable = false;
    refreshCoins();

    co_await fadeIn(fadeInAndOut);

    // Pointers to the counters rather than copies, so the loop below reads the master's live count
    // at each step and one loop serves all five kinds.
    struct Category {
        int match::MasterScript::*made;
        int* shown;
        const platform::Ref<platform::Text>* text;
    };
    const Category categories[] = {
        {&match::MasterScript::killsMade, &newKillCount, &kills},
        {&match::MasterScript::headshotsMade, &newHeadshotCount, &headshots},
        {&match::MasterScript::bodyShotsMade, &newBodyshotCount, &bodyShots},
        {&match::MasterScript::limbShotsMade, &newLimbshotCount, &limbShots},
        {&match::MasterScript::executionsMade, &newExecutionsCount, &executions},
    };
    for (const Category& category : categories) {
        // The master is looked up again after each wait, since it may have gone in between. Step 0
        // falls on any counting step, so a nonzero count is on display for at least one frame.
        for (int i = 0; master && i < master.get()->*category.made; ++i) {
            ++*category.shown;
            setText(*category.text, std::to_string(*category.shown));
            if (waitsAt(i, speedCount)) co_await platform::nextFrame();
        }
    }
    match::MasterScript* m = master.get();
    if (m == nullptr) co_return;

    totalCount = wavePoints(newKillCount, newHeadshotCount, newBodyshotCount, newLimbshotCount, newExecutionsCount);
    for (int i = 0; i < totalCount; ++i) {
        if (waitsAt(i, totalSpeedCount)) {
            setText(addUp, std::to_string(i));
            co_await platform::nextFrame();
        }
        setText(addUp, std::to_string(totalCount));
    }
    if ((m = master.get()) == nullptr) co_return;

    // thresholdCoin carries over between tallies, because coinThreshold returns the previous value
    // on some waves.
    thresholdCoin = coinThreshold(m->WAVE_COUNT, thresholdCoin);
    // Both comparisons are strict: at a threshold of 500, 500 points earn no coin, 501 earn one
    // and 1001 earn two.
    if (totalCount > thresholdCoin) {
        m->coins = platform::clampi(m->coins + 1, 0, 999);
        refreshCoins();
        if (platform::Button* b = actionButton.get()) {
            b->interactable = true;
            if (platform::Image* image = b->image()) image->raycastTarget = true;
        }
        co_await platform::nextFrame();
        if ((m = master.get()) == nullptr) co_return;
    }
    if (totalCount > 2 * thresholdCoin) {
        m->coins = platform::clampi(m->coins + 1, 0, 999);
        refreshCoins();
    }

    // Only the displayed text moves here; the master's score stays unchanged by this loop until
    // addToScore below, so the points are added once.
    for (int i = 0; i < totalCount; ++i) {
        if (!waitsAt(i, totalSpeedCount)) continue;
        if ((m = master.get()) == nullptr) co_return;
        if (platform::Text* score = m->scoreText.get()) score->text = platform::wholeNumberText(m->score + float(i));
        co_await platform::nextFrame();
    }
    if ((m = master.get()) == nullptr) co_return;
    m->addToScore(float(totalCount));
    if (platform::Text* score = m->scoreText.get()) score->text = platform::wholeNumberText(m->score);

    show(speedUpCountButton, false);
    // Both sets return to zero, or the next tally would start from this wave's numbers.
    m->killsMade = m->headshotsMade = m->bodyShotsMade = m->limbShotsMade = m->executionsMade = 0;
    newKillCount = newHeadshotCount = newBodyshotCount = newLimbshotCount = newExecutionsCount = 0;
    show(continueButton, true);
}

void CurrencyMenuScript::MakeCountingFaster() {
    // Multiplies in 64 bits before clamping, so the product cannot overflow: 4 becomes 400, 40000,
    // then 1000000 instead of 4000000.
    const auto faster = [](int step) { return int(std::clamp<int64_t>(int64_t(step) * 100, 1, kMaxSpeedCount)); };
    speedCount = faster(speedCount);
    totalSpeedCount = faster(totalSpeedCount);
}

void CurrencyMenuScript::ToShop() {
    // Blocks a second press during the fade; the sequence started below clears the flag after it.
    if (clicked) return;
    clicked = true;
    const match::MasterScript* m = master.get();
    if (m == nullptr || m->coins <= 0) {
        startSequence(ResumeGame());
    } else {
        startSequence(GoToShop());
    }
}

void CurrencyMenuScript::resetTexts() {
    for (const auto* text : {&kills, &headshots, &bodyShots, &limbShots, &executions}) setText(*text, "-");
    setText(addUp, "");
    speedCount = oldSpeedCount;
    totalSpeedCount = oldTotalSpeedCount;
}

platform::Sequence CurrencyMenuScript::GoToShop() {
    co_await fadeOut(fadeInAndOut);
    if (match::MasterScript* m = master.get()) {
        m->shopPanelEnabled = true;
        m->currencyPanelEnabled = false;
    }
    resetTexts();
    show(continueButton, false);
    clicked = false;
    if (ShopMenuScript* shop = ShopMenu.get()) shop->startSequence(shop->AddItems());
}

platform::Sequence CurrencyMenuScript::ResumeGame() {
    co_await fadeOut(fadeInAndOut);
    match::MasterScript* m = master.get();
    if (m != nullptr) m->currencyPanelEnabled = false;
    resetTexts();
    show(continueButton, false);
    clicked = false;
    if (m != nullptr) m->WaveStart();
}

}  // namespace screens
