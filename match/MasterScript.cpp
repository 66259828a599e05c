/*
 * Runs a level's waves. onCreate loads the stored options and opening coins, onStart begins the
 * first wave, and onUpdate drives the rest in a fixed order. A timer swinging between 0 and
 * `frequency` draws numbers that fill the ground slots until the wave's quota is placed, and
 * freeDeadSlots opens the slots again. WaveSystem compares the kills with that quota and leads to
 * the coin tally or, after the last wave, to the verdict. Camera shakes are sequences that share
 * one count and one offset, so the last to end can put the camera back.
 */
#include "match/MasterScript.h"

#include "enemy/EnemyControls.h"
#include "frontend/profile_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/Player1Controls.h"
#include "player/TimeManager.h"
#include "screens/CurrencyMenuScript.h"
#include "screens/VerdictSystemScript.h"

namespace match {

using platform::Object;
using platform::Ref;
namespace keys = frontend::profile_keys;

// Takes the largest value that still fits, over and over: 29 gives X, X, IX. The table must stay
// in falling order, or 4 could come out as "IIII". Zero and negative numbers give an empty string.
std::string romanNumeral(int number) {
    static const std::pair<int, const char*> kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                          {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                          {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string text;
    for (const auto& [value, digits] : kDigits) {
        while (number >= value) {
            text += digits;
            number -= value;
        }
    }
    return text;
}

namespace {

// A flag of the profile is on only when it holds exactly 1.
bool storedFlag(const platform::ProfileStore* store, const char* key) { return store != nullptr && store->getInt(key) == 1; }

void setUnscaledAnimation(Object* object) {
    if (object == nullptr) return;
    if (auto* animator = object->getComponentInChildren<platform::Animator>()) {
        animator->setUpdateMode(platform::AnimatorUpdateMode::Unscaled);
    }
}

void enableButton(platform::Button* button) {
    if (button == nullptr) return;
    button->interactable = true;
    if (platform::Image* image = button->image()) image->raycastTarget = true;
}

}  // namespace

void MasterScript::onCreate() {
    if (Player1) P1Script = Player1->getComponent<player::Player1Controls>();
    if (Mcamera) oldCamPos = Mcamera->localPosition();
    if (engine().activeSceneName() == "Level") StandardEnemyAbove = nullptr;

    platform::ProfileStore* store = engine().service<platform::ProfileStore>();
    if (store != nullptr) {
        oldBeardUnlockSliderValue = store->getInt(keys::kTotalHeadshots);
        oldSuitUnlockSliderValue = store->getInt(keys::kTotalBodyshots);
        oldLaserUnlockSliderValue = store->getInt(keys::kTotalLongShots);
    }
    scorePopUps = storedFlag(store, keys::kScorePopUps);
    if (P1Script) P1Script->VibrationOn = storedFlag(store, keys::kVibration);
    PostFx = storedFlag(store, keys::kPostFx);
    WeatherFx = storedFlag(store, keys::kWeatherFx);
    Shadows = storedFlag(store, keys::kShadows);
    // The switches show the stored states without storing them again.
    const std::pair<platform::Toggle*, bool> switches[] = {{scorePopUpsToggle.get(), scorePopUps},
                                                           {PostFxToggle.get(), PostFx},
                                                           {WeatherFxToggle.get(), WeatherFx},
                                                           {ShadowsToggle.get(), Shadows},
                                                           {VibrationToggle.get(), storedFlag(store, keys::kVibration)}};
    for (const auto& [toggle, on] : switches) {
        if (toggle != nullptr) toggle->setIsOnWithoutNotify(on);
    }

    coins = 1;
    // The flag is used up here: this start gets 3 coins, and the next gets 1 unless the flag is
    // set anew. A true result also means that the store is not null.
    if (storedFlag(store, keys::kSpentACoin)) {
        coins = 3;
        store->setInt(keys::kSpentACoin, 0);
    }
}

void MasterScript::onStart() {
    engine().time().setVSyncCount(0);
    engine().time().setTargetFrameRate(60);
    WAVE_COUNT = 1;
    // NumbersPerWave sets the numeral only from onUpdate, so the first banner gets it here.
    romanNumber = romanNumeral(WAVE_COUNT);
    WaveStart();
}

void MasterScript::onUpdate() {
    EnemyIndicatorFadeVariablesAdditioned();
    // Has to come before the placement step, which ends placing when the list reaches
    // ENEMIES_IN_WAVE; that is 0 until this has run.
    NumbersPerWave();
    applyOptions();
    showScore();
    spawnTimerDrawAndPlacement();
    freeDeadSlots();
    developmentKeysStep();
    // Focus time: slow motion while the hitman's focus is on, normal motion otherwise.
    if (player::TimeManager* clock = P1Script ? P1Script->timeManager.get() : nullptr) {
        if (P1Script->focusOn) {
            clock->DoSlowmotion();
        } else {
            clock->DoNormalmotion();
        }
    }
    menuKeysAndFreeze();
    cameraFollowBlurAndAction();
}

// Derives the quota from the wave number: 3 gunmen in wave 1, 5 in wave 2, 61 in wave 30. A number
// outside 1 to kLastWave leaves the previous values standing.
void MasterScript::NumbersPerWave() {
    if (WAVE_COUNT < 1 || WAVE_COUNT > kLastWave) return;
    ENEMIES_IN_WAVE = 2 * WAVE_COUNT + 1;
    romanNumber = romanNumeral(WAVE_COUNT);
}

void MasterScript::WaveStart() {
    ++wavesStarted_;
    startSequence(WaveStartSequence());
}

platform::Sequence MasterScript::WaveStartSequence() {
    if (P1Script) {
        P1Script->lockaim = false;
        P1Script->lockmovement = false;
    }
    setUnscaledAnimation(Player1.get());
    for (const auto& gunman : ARRBottomLeft) setUnscaledAnimation(gunman.get());
    for (const auto& gunman : ARRBottomRight) setUnscaledAnimation(gunman.get());
    platform::Text* banner = waveText.get();
    if (banner != nullptr) {
        banner->text = "WAVE ";
        banner->text += romanNumber;
        waveColor = banner->color;
        banner->object().setActive(true);
        banner->object().setLocalScale(platform::Vec3(waveScale));
    }
    if (P1Script) {
        enableButton(P1Script->fireButton.get());
        enableButton(P1Script->actionButton.get());
    }
    spawnEnabled = true;

    // The banner grows and fades in and out over 96 steps of real time, so it plays on while
    // the level is frozen behind it.
    for (int i = 0; i < 96; ++i) {
        const float x = waveScale + 0.001083f;
        const float y = x + 0.001083f;
        const float z = y + 0.001083f;
        waveScale = z;
        if (i <= 23) waveColor.a = platform::clamp01(waveColor.a + 0.0833f);
        if (i >= 73) waveColor.a = platform::clamp01(waveColor.a - 0.0833f);
        // Fetched from the handle again after each wait, because the banner may have gone in the
        // meantime.
        if ((banner = waveText.get()) != nullptr) {
            banner->object().setLocalScale({x, y, z});
            banner->color = waveColor;
        }
        co_await platform::waitRealSeconds(0.02);
    }
    if ((banner = waveText.get()) != nullptr) banner->object().setActive(false);
    waveScale = 0.6f;
}

void MasterScript::spawnTimerDrawAndPlacement() {
    minspawn = 1;
    maxspawn = 8;
    // Makes the turns quicker: with frequency 2.5 one takes about 2.5 / 4 = 0.63 seconds of scaled
    // time instead of 2.5 / 3 = 0.83.
    const bool busy = P1Script && (P1Script->doActionMode || P1Script->KumiKataStage >= 1);
    multiplyDelta = busy ? 4 : 3;

    const float step = time().deltaTime() * float(multiplyDelta);
    // Stimer swings between 0 and frequency, with a draw at either end. Once frequency has fallen
    // to 0, one of the two tests below holds on every frame, so each frame draws.
    Stimer += Tswitch ? step : -step;
    if (Stimer >= frequency) {
        SPAWN_ENEMY = random().range(minspawn, maxspawn);
        Tswitch = false;
    }
    if (Stimer <= 0.0f) {
        SPAWN_ENEMY = random().range(minspawn, maxspawn);
        Tswitch = true;
    }

    if (!spawnEnabled || !DEV_spawn_Enabled) return;
    // 2 to 4 go right, 5 and 6 left; other draws place nobody. A draw is used up even when the far
    // slot is taken or the menu is open, so it is not made good later.
    if (SPAWN_ENEMY >= 2 && SPAWN_ENEMY <= 4) {
        if (!ARRBottomRight[1] && !gameMenuEnabled) SpawnBottomRight();
        SPAWN_ENEMY = 0;
    } else if (SPAWN_ENEMY == 5 || SPAWN_ENEMY == 6) {
        if (!ARRBottomLeft[1] && !gameMenuEnabled) SpawnBottomLeft();
        SPAWN_ENEMY = 0;
    }
}

// Callers check first that the far slot is free: with both taken, the new gunman would be in
// neither, yet still count towards the wave.
void MasterScript::placeBottom(const Ref<Object>& spawnPoint, std::array<Ref<Object>, 2>& slots, bool right) {
    if (!StandardEnemy || !spawnPoint) return;
    Object& copy = scene().instantiate(*StandardEnemy, spawnPoint->position(), platform::eulerToQuat({0.0f, 90.0f, 0.0f}));
    auto* controls = copy.getComponent<enemy::EnemyControls>();
    if (controls != nullptr) {
        if (right) {
            controls->isSpawnedright = true;
        } else {
            controls->isSpawnedleft = true;
        }
    }
    // The far slot is tested before the near one. The other way round, the first gunman of an
    // empty pair would fill slots[0], pass this test as well and hold both slots with both
    // distance flags set.
    if (!slots[1] && slots[0]) {
        slots[1] = copy;
        if (controls != nullptr) controls->longDistanceFromPlayer = true;
    }
    if (!slots[0]) {
        slots[0] = copy;
        if (controls != nullptr) controls->shortDistanceFromPlayer = true;
    }
    EnemiesInCurrentWave.emplace_back(copy);
    ++enemiesPlaced_;
    // freeDeadSlots clears slots but not this list, so its size is the number placed in the wave,
    // dead gunmen included.
    if (int(EnemiesInCurrentWave.size()) == ENEMIES_IN_WAVE) spawnEnabled = false;
}

// Unlike placeBottom, this adds nothing to the wave's list or to enemiesPlaced_, so these gunmen
// do not use up the quota, and it sets no distance flag.
void MasterScript::placeTop(const Ref<Object>& spawnPoint, std::array<Ref<Object>, 2>& slots, bool right) {
    if (!StandardEnemyAbove || !spawnPoint) return;
    Object& copy = scene().instantiate(*StandardEnemyAbove, spawnPoint->position(), platform::eulerToQuat({0.0f, 90.0f, 0.0f}));
    if (auto* controls = copy.getComponent<enemy::EnemyControls>()) {
        if (right) {
            controls->isSpawnedtopright = true;
        } else {
            controls->isSpawnedtopleft = true;
        }
    }
    if (!slots[1] && slots[0]) slots[1] = copy;
    if (!slots[0]) slots[0] = copy;
}

void MasterScript::SpawnBottomRight() { placeBottom(SpawnBotRight, ARRBottomRight, true); }
void MasterScript::SpawnBottomLeft() { placeBottom(SpawnBotLeft, ARRBottomLeft, false); }
void MasterScript::SpawnUpTopRight() { placeTop(SpawnTopRight, ARRTopRight, true); }
void MasterScript::SpawnUpTopLeft() { placeTop(SpawnTopLeft, ARRTopLeft, false); }

void MasterScript::freeDeadSlots() {
    for (auto* slots : {&ARRBottomRight, &ARRBottomLeft, &ARRTopRight, &ARRTopLeft}) {
        for (Ref<Object>& slot : *slots) {
            Object* gunman = slot.get();
            if (gunman == nullptr) continue;
            auto* controls = gunman->getComponent<enemy::EnemyControls>();
            // A dead gunman's object can still exist, so the handle alone does not show that the
            // slot is free. Only the slot lets go of him; the object is not destroyed here.
            if (controls != nullptr && controls->isdead) slot = nullptr;
        }
    }
}

// Acts only when the kills equal the quota exactly. Resetting the kill count keeps a cleared wave
// from being handled twice; the last wave leaves the count standing, and verdictOneFrame does that
// job instead.
void MasterScript::WaveSystem() {
    if (ENEMIES_KILLED_IN_WAVE != ENEMIES_IN_WAVE) return;
    if (WAVE_COUNT <= kLastWave - 1) {
        openCoinTally();
        ENEMIES_KILLED_IN_WAVE = 0;
        EnemiesInCurrentWave.clear();
        WAVE_COUNT = platform::clampi(WAVE_COUNT + 1, 0, kLastWave);
        frequency = platform::clampf(frequency - 0.1f, 0.0f, 5.0f);
        return;
    }
    if (!verdictOneFrame) {
        startWonVerdict();
        verdictOneFrame = true;
    }
}

namespace {

// Tells the director when a shake's body ends, however it ends: run to its last frame, or
// stopped with the gunman that started it.
struct ShakeEnd {
    platform::Ref<MasterScript> director;
    bool ended = false;
    ~ShakeEnd() {
        if (MasterScript* m = director.get(); m != nullptr && !ended) m->shakeStopped();
    }
};

}  // namespace

platform::Sequence MasterScript::ShakeyCam(float force, float frames, platform::Vec3 dir, bool hitFrame, bool explosion) {
    // Runs on the gunman that hit and stops with the director; its camera is reached through a
    // handle.
    float t = 0.0f;
    shakeyCamEnabled = true;
    if (shakesRunning_++ == 0) shakeOffset_ = platform::Vec3(0.0f);
    ShakeEnd end{platform::Ref<MasterScript>(this)};
    for (int i = 0; float(i) < frames; ++i) {
        // t rises and then falls: with 10 frames it climbs to 0.5, holds at i = 5 and ends at 0.1.
        // The steps add up rather than swing back, so a fixed dir carries the camera 3.0 times dir
        // * force in all, before the box limits it.
        if (float(i) < frames / 2.0f) t += 1.0f / frames;
        if (float(i) > frames / 2.0f) t -= 1.0f / frames;
        if (explosion) dir = platform::Vec3(random().range(-1.0f, 3.0f), random().range(-1.0f, 3.0f), 0.0f);
        if (Object* camera = Mcamera.get()) {
            // The step the shake takes, kept inside the box the running shakes share.
            const platform::Vec3 step = dir * force * platform::clamp01(t);
            const platform::Vec3 before = shakeOffset_;
            // The camera moves by the change in the clamped offset, not by the full step: at x =
            // 3.9 a step of 0.3 moves it only 0.1, to the limit of 4.
            shakeOffset_.x = platform::clampf(before.x + step.x, -kShakeReachSideways, kShakeReachSideways);
            shakeOffset_.y = platform::clampf(before.y + step.y, -kShakeReachDown, kShakeReachUp);
            platform::Vec3 p = camera->position() + (shakeOffset_ - before);
            p.z = oldCamPos.z;
            camera->setPosition(p);
        }
        player::TimeManager* clock = P1Script ? P1Script->timeManager.get() : nullptr;
        // Asked for again on each step, because onUpdate asks for normal motion on every frame
        // without focus.
        if (hitFrame && clock != nullptr) clock->DoSlowmotion();
        co_await platform::nextFrame();
    }
    // Set before the count goes down, so that ~ShakeEnd does not lower it a second time through
    // shakeStopped.
    end.ended = true;
    // Another shake still running goes on with the camera and the slow motion.
    if (--shakesRunning_ > 0) co_return;
    player::TimeManager* clock = P1Script ? P1Script->timeManager.get() : nullptr;
    if (P1Script && P1Script->focusOn && clock != nullptr) {
        clock->DoSlowmotion();
    } else {
        engine().time().setTimeScale(1.0f);
        if (clock != nullptr) engine().time().setFixedDeltaTime(clock->originalFixedDeltaTime);
    }
    cameraToRest();
}

void MasterScript::shakeStopped() {
    // The first test keeps the count from going below zero; while another shake runs, the camera
    // is left to it.
    if (shakesRunning_ > 0 && --shakesRunning_ == 0) cameraToRest();
}

void MasterScript::cameraToRest() {
    shakeyCamEnabled = false;
    shakeOffset_ = platform::Vec3(0.0f);
    if (Object* camera = Mcamera.get()) {
        camera->setLocalPosition(oldCamPos);
        // Back at rest where the follow keeps it, so no frame shows the camera at the level's
        // centre while the hitman stands elsewhere.
        if (P1Script && !P1Script->doActionMode) {
            platform::Vec3 p = camera->position();
            p.x = P1Script->object().position().x;
            camera->setPosition(p);
        }
    }
}

void MasterScript::openCoinTally() {
    currencyPanelEnabled = true;
    screens::CurrencyMenuScript* tally = currencyPanel ? currencyPanel->getComponent<screens::CurrencyMenuScript>() : nullptr;
    if (tally != nullptr) tally->startSequence(tally->CalculateCurrency());
}

void MasterScript::startWonVerdict() {
    // The verdict screen freezes the level after a win as after a death: nothing else raises
    // the flag for a won run, and the hitman would go on moving and firing under the screen.
    verdictPanelEnabled = true;
    if (screens::VerdictSystemScript* verdict = VerdictSystem.get()) startSequence(verdict->ProcessVerdict(true));
}

}  // namespace match
