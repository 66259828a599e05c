/*
 * Presents the end of a run: it saves career totals, counts the score and statistics up, fills
 * three unlock meters, types a closing line and pays the menu's coins. ProcessVerdict is the main
 * sequence and awaits the counting steps in turn. Clicks arrive by name through invokeMethod and
 * work with it through flags: an unlock holds the sequence until its announcement has been
 * dismissed, and typing_ records that the closing line has been started. ToMainMenu ends the
 * screen by storing the score, destroying the physical bodies and loading the menu scene.
 */
#include "screens/VerdictSystemScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "frontend/profile_keys.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/ui_draw_list.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "screens/panel_fade.h"

namespace screens {

namespace keys = frontend::profile_keys;
using platform::Ref;

namespace {

// At 200 points a frame, a score of 10000 takes 50 frames.
constexpr int kScoreStepsPerFrame = 200;
constexpr int kMainMenuScene = 0;

void setText(const Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* t = text.get()) t->text = value;
}

// Waits a frame at every `step`-th step; a step that is not positive (a scene fault) waits at
// every step.
bool waitsAt(int i, float step) {
    // Written as a negated comparison so that NaN waits too. Fractions work: a step of 2.5 waits
    // at 0, 5 and 10.
    if (!(step > 0.0f)) return true;
    return std::fmod(float(i), step) == 0.0f;
}

// A career total stops at the largest (or smallest) value the profile can hold instead of wrapping.
int32_t careerSum(int32_t stored, int run) {
    // Adding in 64 bits keeps the sum exact before it is clamped: 2147483640 plus 20 gives
    // 2147483647.
    const int64_t sum = int64_t{stored} + int64_t{run};
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The profile flags of the beard, the suit and the laser, in the order the meters show them.
const char* const kUnlockFlags[] = {keys::kBeardUnlocked, keys::kSuitUnlocked, keys::kLaserUnlocked};

// Without a store every key reads as 0, so flags count as unset and totals as empty.
int storedInt(const platform::ProfileStore* store, const char* key) { return store != nullptr ? store->getInt(key) : 0; }

}  // namespace

const std::array<std::string, VerdictSystemScript::kLineCount>& VerdictSystemScript::verdictLines() {
    static const std::array<std::string, kLineCount> lines{
        "\"Messy... That's another body to clean up... *Sigh*\"",
        "\"More of a thug than a professional contract killer... Good riddance...\"",
        "\"He got a few of them. So it's only a chip... We still got a whole building to burn down.\n A shame really... This guy "
        "looked promising...\"",
        "\"We should've given him an AR15... I knew he'd get jumped carrying only a piece... He had so much potential... We have "
        "to up our game...\"",
        "\"Man... He took out entire squads, and himself with it... May they rest in peace...\"",
        "\"Svyataya yeblya! They kept sending more men... He made them bleed for what our money's worth... I'm impressed...\"",
        "\"God damn... I knew I let a dog loose but this is a massacre... I couldn't be any happier!\"",
        "\"They say there was no stopping him... They had to charge at him through casualties and bullet hail... We ... He "
        "really got them good...\n It's time we lay off for a while... Let's upgrade our arsenal, recover and hit them again.\"",
        "\"He single-handedly killed off almost the entire organization... Such a shame...\nYou find a good hitman, and what "
        "happens? He turns out to be the best but doesn't know it\n ... and that's exactly what gets them killed.\"",
        "\"Almost... He almost made it... A man from the shadows, now truly a ghost... How can one man defeat almost an entire "
        "army and then just snuff it? You think he ran away?\"",
        "\"I can't believe it...\nNo one is left... The man got the job done... Send the money...\"",
    };
    return lines;
}

int VerdictSystemScript::verdictLineFor(int finalScore, bool playerWon) {
    if (playerWon) return kWonLine;
    // Catches negative scores too, which could otherwise divide into a negative index. Above it
    // each 10000 points move one line on: 54321 gives 5, and 90000 or more stays at 9.
    if (finalScore <= 9999) return 0;
    return std::min(finalScore / 10000, 9);
}

// Fixes the thresholds in code, replacing what the fields held before: 150 head shots, 100 body
// shots and 50 long shots.
void VerdictSystemScript::onCreate() {
    ValueToUnlockBeard = 150;
    ValueToUnlockSuit = 100;
    ValueToUnlockLaser = 50;
}

void VerdictSystemScript::onStart() {
    if (fadeInAndOut) fadeInAndOut->color = platform::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    setText(verdictText, "");
    VerdictLine = verdictLines();
}

bool VerdictSystemScript::invokeMethod(std::string_view name) {
    if (name == "UnlockItem") {
        UnlockItem();
    } else if (name == "ClickedUnlockableItem") {
        ClickedUnlockableItem();
    } else if (name == "ContinueOnFromSliderSystemPanel") {
        ContinueOnFromSliderSystemPanel();
    } else if (name == "ToMainMenu") {
        ToMainMenu();
    } else {
        return false;
    }
    return true;
}

// Item numbers follow kUnlockFlags: 0 beard, 1 suit, otherwise laser. The pointers are raw, so
// callers ask for a new Meter at each use instead of holding one across a wait.
VerdictSystemScript::Meter VerdictSystemScript::meter(int item) const {
    switch (item) {
        case 0: return {BeardUnlockSlider.get(), BeardUnlockValue.get(), ValueToUnlockBeard};
        case 1: return {SuitUnlockSlider.get(), SuitUnlockValue.get(), ValueToUnlockSuit};
        default: return {LaserUnlockSlider.get(), LaserUnlockValue.get(), ValueToUnlockLaser};
    }
}

void VerdictSystemScript::showMeter(const Meter& m, int value) const {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // value of 163 against 150 is shown as 150/150.
    const int shown = std::clamp(value, 0, std::max(m.threshold, 0));
    if (m.slider != nullptr) m.slider->setValue(float(shown));
    if (m.value != nullptr) m.value->text = std::to_string(shown) + "/" + std::to_string(m.threshold);
}

// The order of the steps matters. The totals must be saved before the meters run, since
// fillUnlockMeters reads them back from the store, and countBonus must have set FinalScore before
// the verdict line and the coins are chosen from it.
platform::Sequence VerdictSystemScript::ProcessVerdict(bool PlayerWon) {
    // Runs on the caller's component, and stops with this screen.
    platform::ProfileStore* store = engine().service<platform::ProfileStore>();
    match::MasterScript* m = master.get();
    if (m == nullptr) co_return;
    setText(headline, PlayerWon ? wonHeadline : lostHeadline);

    // 1. Career totals first, so they count even when the screen is left at once.
    saveCareerTotals(store, *m);
    OldScore = int(m->score);
    setText(OldScoreText, "S C O R E : " + std::to_string(OldScore));

    // 2. Fade in.
    co_await fadeIn();

    // 3. The score, read again at every step so points still counting up are included.
    co_await countRunScore();
    // Fetched again after the waits, because the master may have gone meanwhile.
    if ((m = master.get()) == nullptr) co_return;

    // 4. The run's statistics.
    co_await countStatistics(*m);

    // 5. and 6. The bonus, counted onto the score.
    co_await countBonus();

    // 7. The verdict line.
    VerdictLineNumber = verdictLineFor(FinalScore, PlayerWon);

    // With no store this is false, so the slider branch runs.
    const bool allUnlocked = storedInt(store, kUnlockFlags[0]) == 1 && storedInt(store, kUnlockFlags[1]) == 1 &&
                             storedInt(store, kUnlockFlags[2]) == 1;
    if (allUnlocked) {
        // 8. Nothing left to unlock: the line is typed at once.
        typing_ = true;
        // typing_ is already set, so ContinueOnFromSliderSystemPanel will not type the line a
        // second time.
        startSequence(TypeText());
        if (platform::Button* b = continueButton.get()) b->object().setActive(true);
    } else {
        // 9. The sliders start from the totals the level began with.
        if (platform::Object* panel = UnlockSliderPanel.get()) panel->setActive(true);
        if ((m = master.get()) == nullptr) co_return;
        // 10. Beard, suit and laser in turn, each possibly paused for its announcement.
        co_await fillUnlockMeters(store, *m);
        // 11. The line waits for the slider panel's continue.
        if (platform::Button* b = continueFromSliderSystemButton.get()) b->interactable = true;
    }

    // 12. The menu's coins.
    payCoins(store, PlayerWon);
    // Reached only after each unlock pause has been released, so ended_ marks a tally that ran to
    // its end.
    won_ = PlayerWon;
    ended_ = true;
}

void VerdictSystemScript::saveCareerTotals(platform::ProfileStore* store, const match::MasterScript& m) {
    if (store == nullptr) return;
    const std::pair<const char*, int> totals[] = {
        {keys::kTotalKills, m.TotalKillsMade},           {keys::kTotalHeadshots, m.TotalHeadshotsMade},
        {keys::kTotalBodyshots, m.TotalBodyShotsMade},   {keys::kTotalLimbshots, m.TotalLimbShotsMade},
        {keys::kTotalExecutions, m.TotalExecutionsMade}, {keys::kTotalLongShots, m.TotalLongShotsMade},
    };
    // The six totals reach the disk together, so a run is never half counted.
    std::vector<platform::ProfileEntry> sums;
    for (const auto& [key, run] : totals)
        sums.push_back({key, platform::ProfileValue::ofInt(careerSum(store->getInt(key), run))});
    store->setGroup(sums);
}

platform::Sequence VerdictSystemScript::fadeIn() {
    float alpha = 0.0f;
    // 48 steps of 0.025 add up to 1.2, so the panel is opaque after about 40 frames and holds
    // there for the rest.
    for (int i = 0; i < 48; ++i) {
        alpha = platform::clamp01(alpha + 0.025f);
        if (fadeInAndOut) fadeInAndOut->color = platform::Vec4(1.0f, 1.0f, 1.0f, alpha);
        co_await platform::nextFrame();
    }
}

platform::Sequence VerdictSystemScript::countRunScore() {
    match::MasterScript* m = nullptr;
    // Looks the master up and reads its score at each pass, so the bound can grow during the
    // count. The fraction is dropped: 1234.8 counts 1234 steps.
    for (int i = 0; (m = master.get()) != nullptr && i < int(m->score); ++i) {
        ++NewScore;
        setText(TotalScore, "Total Score\n" + std::to_string(NewScore));
        if (i % kScoreStepsPerFrame == 0) {
            co_await platform::nextFrame();
        }
    }
}

platform::Sequence VerdictSystemScript::countStatistics(const match::MasterScript& m) {
    struct Statistic {
        int run;
        int* shown;
        const Ref<platform::Text>* text;
        const char* label;
    };
    // The run's numbers are copied here once, unlike the score above, while the shown counters are
    // reached by pointer because countBonus computes from them afterwards.
    const Statistic statistics[] = {
        {m.TotalKillsMade, &AddUpKillCount, &Totalkills,
         "K I L L S : ...................................................................... "},
        {m.TotalHeadshotsMade, &AddUpHeadshotCount, &Totalheadshots,
         "H E A D S H O T S : ....................................................... "},
        {m.TotalBodyShotsMade, &AddUpBodyshotCount, &TotalbodyShots,
         "B O D Y S H O T S : ....................................................... "},
        {m.TotalLimbShotsMade, &AddUpLimbshotCount, &TotallimbShots,
         "L I M B S H O T S : ........................................................ "},
        {m.TotalExecutionsMade, &AddUpExecutionsCount, &Totalexecutions,
         "E X E C U T I O N S : ..................................................... "},
    };
    for (const Statistic& s : statistics) {
        for (int i = 0; i < s.run; ++i) {
            ++*s.shown;
            setText(*s.text, s.label + std::to_string(*s.shown));
            if (waitsAt(i, speedCount)) {
                co_await platform::nextFrame();
            }
        }
    }
}

platform::Sequence VerdictSystemScript::countBonus() {
    // Same weights as CurrencyMenuScript::wavePoints. 10 kills, 4 head shots, 5 body shots, 2 limb
    // shots and 1 execution give 250 + 200 + 75 + 10 + 100 = 635.
    TotalCount = AddUpKillCount * 25 + AddUpHeadshotCount * 50 + AddUpBodyshotCount * 15 + AddUpLimbshotCount * 5 +
                 AddUpExecutionsCount * 100;
    for (int i = 0; i < TotalCount; ++i) {
        ++NewScore;
        setText(TotalScore, "Total Score\n" + std::to_string(NewScore));
        if (i % kScoreStepsPerFrame == 0) {
            co_await platform::nextFrame();
        }
    }
    FinalScore = NewScore;
    setText(TotalScore, "Total Score\n" + std::to_string(FinalScore));
    setText(bonusText, bonusPrefix + std::to_string(TotalCount));
}

platform::Sequence VerdictSystemScript::fillUnlockMeters(platform::ProfileStore* store, const match::MasterScript& m) {
    const int snapshots[] = {m.oldBeardUnlockSliderValue, m.oldSuitUnlockSliderValue, m.oldLaserUnlockSliderValue};
    for (int item = 0; item < 3; ++item) showMeter(meter(item), snapshots[item]);
    co_await platform::nextFrame();

    const char* const careerKeys[] = {keys::kTotalHeadshots, keys::kTotalBodyshots, keys::kTotalLongShots};
    int* const addValues[] = {&BeardAddValue, &SuitAddValue, &LaserAddValue};
    for (int item = 0; item < 3; ++item) {
        // The stored total already includes this run. With 140 head shots at the level's start and
        // 163 now, 23 steps are counted, though the meter stops at 150.
        const int total = storedInt(store, careerKeys[item]);
        *addValues[item] = total - snapshots[item];
        for (int k = 0; k < *addValues[item]; ++k) {
            showMeter(meter(item), snapshots[item] + k + 1);
            if (waitsAt(k, sliderSpeedCount)) {
                co_await platform::nextFrame();
            }
        }
        // Covers the case without any steps, when the total is not above the snapshot.
        showMeter(meter(item), total);
        co_await platform::nextFrame();

        // Unlocks only while the flag is 0, and needs a total above the threshold: 150 leaves the
        // beard locked, 151 unlocks it.
        if (store != nullptr && store->getInt(kUnlockFlags[item]) == 0 && total > meter(item).threshold) {
            if (platform::Object* panel = UnlockedItemPanel.get()) panel->setActive(true);
            setText(unlockedItemName, itemNames[size_t(item)]);
            Unlocked = item;
            // Stored before the pause, so the unlock is recorded even if the screen is left during
            // the announcement.
            store->setInt(kUnlockFlags[item], 1);
            pauseVerdictSequence = true;
        }
        // Holds this sequence until the player has gone through UnlockItem and then
        // ClickedUnlockableItem, whose fade clears the flag. Only then does the next meter start.
        while (pauseVerdictSequence) {
            co_await platform::nextFrame();
        }
    }
}

// Writes fixed amounts rather than adding to the stored ones. A win sets 3 coins and the gun flag
// as one group, a loss from 25000 points up sets 1, and a lower loss leaves the stored value as it
// is.
void VerdictSystemScript::payCoins(platform::ProfileStore* store, bool PlayerWon) const {
    if (store == nullptr) return;
    if (PlayerWon) {
        store->setGroup(
            {{keys::kWonOstrelCoins, platform::ProfileValue::ofInt(3)}, {keys::kGoldGun, platform::ProfileValue::ofInt(1)}});
    } else if (FinalScore >= 25000) {
        store->setInt(keys::kWonOstrelCoins, 1);
    }
}

platform::Sequence VerdictSystemScript::TypeText() {
    if (platform::Object* box = verdictBox.get()) box->setActive(true);
    // The clamp keeps the index inside the table whatever VerdictLineNumber holds.
    const std::string& line = VerdictLine[size_t(std::clamp(VerdictLineNumber, 0, kLineCount - 1))];
    size_t at = 0;
    while (at < line.size()) {
        const size_t length = letterLength(line, at);
        if (platform::Text* text = verdictText.get()) text->text.append(line, at, length);
        at += length;
        co_await platform::waitRealSeconds(kTypeSeconds);
    }
}

void VerdictSystemScript::UnlockItem() {
    if (platform::Object* panel = UnlockedItemPanel.get()) panel->setActive(false);
    // Unlocked was set by fillUnlockMeters; the clamp bounds it to the three items.
    startSequence(ItemUnlockedAnimation(Upgrades[size_t(std::clamp(Unlocked, 0, 2))]));
}

platform::Sequence VerdictSystemScript::ItemUnlockedAnimation(std::shared_ptr<const platform::ImageData> picture) {
    // Blocked until the fade-away sequence enables it again.
    if (platform::Button* b = continueButton.get()) b->interactable = false;
    if (platform::Button* b = UnlockedImageButton.get()) {
        b->object().setActive(true);
        if (platform::Image* image = b->image()) image->raycastTarget = true;
        b->interactable = true;
    }
    platform::Image* image = UNLOCKED_IMAGE ? UNLOCKED_IMAGE->getComponent<platform::Image>() : nullptr;
    if (image != nullptr) {
        image->picture = picture;
        image->object().setActive(true);
    }
    const float step = 0.0425f;
    for (int i = 0; i < 96; ++i) {
        // The step is added three times a round, once per axis. From 0, 16 rounds grow the scale
        // by 48 * 0.0425 = 2.04, then 8 rounds take back 24 * 0.00425 = 0.102, leaving 1.938.
        // Later rounds leave the scale alone.
        const float change = i <= 15 ? step : (i <= 23 ? -step / 10.0f : 0.0f);
        if (i <= 23) {
            const float x = (UnlockableScale += change);
            const float y = (UnlockableScale += change);
            const float z = (UnlockableScale += change);
            if (UNLOCKED_IMAGE) UNLOCKED_IMAGE->setLocalScale({x, y, z});
            UnlockableColor.a = platform::clamp01(UnlockableColor.a + 0.0833f);
        }
        if ((image = UNLOCKED_IMAGE ? UNLOCKED_IMAGE->getComponent<platform::Image>() : nullptr) != nullptr) {
            image->color = platform::Vec4(1.0f, 1.0f, 1.0f, UnlockableColor.a);
        }
        co_await platform::waitRealSeconds(0.02);
    }
}

void VerdictSystemScript::ClickedUnlockableItem() { startSequence(ItemUnlockedAnimationFadeAway()); }

platform::Sequence VerdictSystemScript::ItemUnlockedAnimationFadeAway() {
    if (platform::Button* b = continueButton.get()) b->interactable = true;
    for (int i = 0; i < 96; ++i) {
        // From full alpha this reaches 0 in 13 rounds, as 12 * 0.0833 is 0.9996; the remaining
        // rounds keep it at 0.
        UnlockableColor.a = platform::clamp01(UnlockableColor.a - 0.0833f);
        // The picture visibly fades with the colour.
        if (platform::Image* image = UNLOCKED_IMAGE ? UNLOCKED_IMAGE->getComponent<platform::Image>() : nullptr) {
            image->color = platform::Vec4(1.0f, 1.0f, 1.0f, UnlockableColor.a);
        }
        co_await platform::waitRealSeconds(0.001);
    }
    if (platform::Button* b = UnlockedImageButton.get()) {
        b->object().setActive(false);
        if (platform::Image* image = b->image()) image->raycastTarget = false;
        b->interactable = false;
    }
    if (platform::Object* shown = UNLOCKED_IMAGE.get()) {
        shown->setActive(false);
        shown->setLocalScale(platform::Vec3(1.0f));
    }
    // Back to 0 so that the next item's picture grows from nothing again. The pause is released
    // last, after the picture and its button are hidden.
    UnlockableScale = 0.0f;
    pauseVerdictSequence = false;
}

void VerdictSystemScript::ContinueOnFromSliderSystemPanel() {
    // A repeated press types nothing more, but the continue button is shown either way.
    if (!typing_) {
        typing_ = true;
        startSequence(TypeText());
    }
    if (platform::Button* b = continueButton.get()) b->object().setActive(true);
}

void VerdictSystemScript::ToMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    if (platform::ProfileStore* store = engine().service<platform::ProfileStore>()) {
        store->setFloat(keys::kScore, float(FinalScore));
    }
    // The hitman, the gunmen, the ragdolls and loose guns go with the roots of their bodies.
    for (platform::Rigidbody* body : scene().findObjectsOfType<platform::Rigidbody>(true)) {
        if (body->object().isTemplate()) continue;
        platform::Object& root = body->object().root();
        // Several bodies can share one root, as the parts of a ragdoll do, so a root already
        // marked for destruction is skipped.
        if (!root.isBeingDestroyed()) scene().destroy(root);
    }
    if (match::MasterScript* m = master.get()) {
        if (platform::Object* panel = m->currencyPanel.get()) panel->setActive(false);
        if (platform::Object* panel = m->shopPanel.get()) panel->setActive(false);
        m->gameMenuEnabled = false;
    }
    startSequence(loadscene());
}

platform::Sequence VerdictSystemScript::loadscene() {
    // Real time, so the wait passes at the same speed even when the level's clock is slowed.
    co_await platform::waitRealSeconds(0.1);
    engine().loadScene(kMainMenuScene);
}

}  // namespace screens
