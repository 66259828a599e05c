#pragma once
// The level's controller: the wave number, the gunmen of the current wave, the spawn timer and
// the four spawn points. It places gunmen, runs the wave banner and opens the coin tally after
// a cleared wave and the verdict after the last one. Every placed gunman finds it through its
// object's tag "MasterScript".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Button;
class Frost;
class Image;
class PhotoFilter;
class Text;
class Toggle;
class Vignette;
}  // namespace platform
namespace player {
class Player1Controls;
}
namespace screens {
class VerdictSystemScript;
}

namespace match {

class MasterScript : public platform::ComponentOf<MasterScript> {
public:
    static constexpr int kLastWave = 30;

    // Scene references.
    platform::Ref<platform::Object> Player1;
    platform::Ref<platform::Object> Mcamera;
    platform::Ref<platform::Text> waveText;
    platform::Ref<platform::Object> currencyPanel;
    platform::Ref<platform::Object> shopPanel;
    platform::Ref<screens::VerdictSystemScript> VerdictSystem;
    platform::Ref<platform::Object> StandardEnemy;
    platform::Ref<platform::Object> StandardEnemyAbove;
    platform::Ref<platform::Object> SpawnBotLeft;
    platform::Ref<platform::Object> SpawnBotRight;
    platform::Ref<platform::Object> SpawnTopLeft;
    platform::Ref<platform::Object> SpawnTopRight;

    // Found on creation.
    platform::Ref<player::Player1Controls> P1Script;

    // Wave state.
    int WAVE_COUNT = 1;
    int ENEMIES_IN_WAVE = 0;
    int ENEMIES_KILLED_IN_WAVE = 0;
    std::vector<platform::Ref<platform::Object>> EnemiesInCurrentWave;
    std::string romanNumber;
    bool spawnEnabled = false;
    bool DEV_spawn_Enabled = true;  // scene setting
    bool verdictOneFrame = false;
    int coins = 0;

    // Spawn timer.
    bool Tswitch = true;
    float Stimer = 0.0f;
    // The spawn timer's turning point at wave 1: the default of the "level.frequency" setting.
    static constexpr float kStartFrequency = 2.5f;
    float frequency = kStartFrequency;  // seconds of scaled time per turn, 0..5; 0.1 less per cleared wave
    int SPAWN_ENEMY = 0;
    int minspawn = 0;
    int maxspawn = 9;
    int multiplyDelta = 1;

    // Spawn slots: element 0 the near slot, element 1 the far slot; an absent entry is free.
    std::array<platform::Ref<platform::Object>, 2> ARRBottomRight;
    std::array<platform::Ref<platform::Object>, 2> ARRBottomLeft;
    std::array<platform::Ref<platform::Object>, 2> ARRTopRight;
    std::array<platform::Ref<platform::Object>, 2> ARRTopLeft;

    // Panel flags: while any is set the level is frozen.
    bool gameMenuEnabled = false;
    bool currencyPanelEnabled = false;
    bool shopPanelEnabled = false;
    bool verdictPanelEnabled = false;

    // Wave banner.
    platform::Vec4 waveColor{1.0f, 1.0f, 1.0f, 0.0f};
    float waveScale = 0.6f;

    // Written by every gunman just before it reads it when it fires.
    float enemyDamage = 0.0f;
    int PLAYER_GOT_HIT_AMOUNT = 0;

    // Statistics: per wave (the coin tally reads and clears them) and for the whole run.
    int killsMade = 0;
    int headshotsMade = 0;
    int bodyShotsMade = 0;
    int limbShotsMade = 0;
    int executionsMade = 0;
    int TotalKillsMade = 0;
    int TotalHeadshotsMade = 0;
    int TotalBodyShotsMade = 0;
    int TotalLimbShotsMade = 0;
    int TotalExecutionsMade = 0;
    int TotalLongShotsMade = 0;

    // Rest position of the camera shake.
    platform::Vec3 oldCamPos{0.0f};

    // Score (MasterScript_score.cpp): rounded up every frame; one count-up base for all awards.
    float score = 0.0f;
    float addScore = 0.0f;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Object> flyingScore;     // the pop-up text template
    platform::Ref<platform::Object> FlyScoreCanvas;  // world canvas that holds the pop-ups

    // Action cameras (MasterScript_cameras.cpp). Pairs: 0 action mode; 1 executions at judo
    // stage 1; 2 stage 2 without a special grab; 3 stage 2 with one; 4 executions at stage 2.
    std::array<platform::Ref<platform::Object>, 5> cameras;  // each carries a twoActionCameras
    platform::Ref<platform::Object> cameraLoc;               // home placement, where the glide ends
    float slerp = 0.0f;
    bool aexecutecam = false;
    bool bexecutecam = false;
    bool cexecutecam = false;
    bool dexecutecam = false;
    bool ExecutecamIsOn = false;

    // Unlock baselines for the verdict, from the career totals at the level's start.
    int oldBeardUnlockSliderValue = 0;
    int oldSuitUnlockSliderValue = 0;
    int oldLaserUnlockSliderValue = 0;

    // Options, each on exactly when its stored flag is 1.
    bool scorePopUps = false;
    bool PostFx = false;
    bool WeatherFx = false;
    bool Shadows = false;

    // The pause menu and its pages (MasterScript_menu.cpp); `resume` is selected for keys and pad.
    platform::Ref<platform::Object> gameMenu;
    platform::Ref<platform::Object> optionsMenu;
    platform::Ref<platform::Object> controlsPanel;
    platform::Ref<platform::Button> resume;
    // The options page's switches, and what they switch every frame (MasterScript_options.cpp).
    platform::Ref<platform::Toggle> scorePopUpsToggle;
    platform::Ref<platform::Toggle> PostFxToggle;
    platform::Ref<platform::Toggle> WeatherFxToggle;
    platform::Ref<platform::Toggle> ShadowsToggle;
    platform::Ref<platform::Toggle> VibrationToggle;
    platform::Ref<platform::Vignette> vignette;
    platform::Ref<platform::PhotoFilter> photoFilter;
    platform::Ref<platform::Frost> frost;
    platform::Ref<platform::Object> RainObject;
    platform::Ref<platform::Object> AdditiveLight;  // lights the level while shadows are off
    platform::Ref<platform::Object> SunLight;       // casts the shadows

    // Side indicators: a flash at the screen edge an enemy walks in from (MasterScript_indicators.cpp).
    platform::Ref<platform::Image> leftEnemyIndicator;
    platform::Ref<platform::Image> rightEnemyIndicator;
    float fadeLength = 40.0f;  // scene settings, in frames; the peak comes before the end
    float fadePeak = 8.0f;
    float fadeLengthL = 0.0f;
    float fadePeakL = 0.0f;
    float fadeLengthR = 0.0f;
    float fadePeakR = 0.0f;

    // Development keys ("Reset" and "1") act only with this setting on, so a player's stray key
    // never throws a run away.
    bool developmentKeys = false;

    // The options page's toggles call these when switched: the key is stored at once.
    void TurnScorePopUpsOnOff();
    void TurnPostFxOnOff();
    void TurnWeatherFxOnOff();
    void TurnShadowsOnOff();
    void VibrationIsOn();

    // The on-screen pause button: opens the menu, or closes it and frees the hitman.
    void EnableGameMenuThroughtouchButton();
    // Closes the menu and frees the hitman (the resume button).
    void DisableMenu();
    // Holds the menu closed for four frames, against a key flip in those frames.
    platform::Sequence CloseGameMenu();
    void selectResume();
    void resumeSelect();

    // Leaving for the main menu and restarting: the bodies go, then a wait in real time (the
    // level is frozen while the menu is open) and the scene loads.
    void loadMainMenu();
    void loadLevel();
    platform::Sequence loadscene();
    platform::Sequence restart();

    void DoVibrate();
    // True makes every rigid body simulated, false kinematic.
    void AllRBSToKinematic(bool kinematicOn);

    void EnemyIndicatorFadeVariablesAdditioned();
    platform::Sequence MiddleEnemyIndicatorLeft();
    platform::Sequence MiddleEnemyIndicatorRight();

    bool invokeMethod(std::string_view name) override;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Starts the wave-start banner; placing is allowed from its first step.
    void WaveStart();
    platform::Sequence WaveStartSequence();
    void NumbersPerWave();
    void WaveSystem();
    void SpawnBottomRight();
    void SpawnBottomLeft();
    void SpawnUpTopRight();
    void SpawnUpTopLeft();

    // A count-up of the score by one point per frame, and the rising "+n" at a hit.
    platform::Sequence AddScore(int scoreRetrieved);
    // Adds points to the score at once (the tally's); a count-up still running keeps them, as
    // its base moves by the same amount.
    void addToScore(float points);
    platform::Sequence SpawnFlyingScore(int flyScore, platform::Vec3 scorePosition);

    // Every frame while the hitman is in action mode; the glide back home when it ends.
    void ActionSystem();
    platform::Sequence ResetActionSystem(platform::Vec3 currentVelocity, float speed);

    // The camera shake of a hit: started by the gunman whose shot hit, outside action mode.
    // Shakes that overlap (several gunmen hitting at once) add their steps, but the camera never
    // leaves a box round where the first of them found it: kShakeReachSideways along the floor,
    // kShakeReachUp above and kShakeReachDown below, so the floor under the hitman's feet stays
    // in the picture. The last shake to end puts the camera back at rest.
    platform::Sequence ShakeyCam(float force, float frames, platform::Vec3 dir, bool hitFrame, bool explosion);
    bool shakeyCamEnabled = false;
    static constexpr float kShakeReachSideways = 4.0f;
    static constexpr float kShakeReachUp = 3.25f;
    static constexpr float kShakeReachDown = 2.5f;
    int shakesRunning() const { return shakesRunning_; }
    // A shake stopped before its end (with the gunman that started it): the last one to go
    // leaves the camera at rest.
    void shakeStopped();

    // How many waves have had their wave-start sequence begun (for tools that stop at a wave).
    int wavesStarted() const { return wavesStarted_; }
    // Gunmen placed at the ground spawn points over the whole run.
    int enemiesPlaced() const { return enemiesPlaced_; }

private:
    void cameraToRest();
    int shakesRunning_ = 0;
    platform::Vec3 shakeOffset_{0.0f};  // where the running shakes have carried the camera
    void showScore();
    void cameraFollowBlurAndAction();
    void moveCameraTo(const platform::Ref<platform::Object>& placement);
    void aimCamera();
    void executionTurn(const platform::Ref<platform::Object>& placement);
    void spawnTimerDrawAndPlacement();
    void freeDeadSlots();
    void placeBottom(const platform::Ref<platform::Object>& spawnPoint, std::array<platform::Ref<platform::Object>, 2>& slots,
                     bool right);
    void placeTop(const platform::Ref<platform::Object>& spawnPoint, std::array<platform::Ref<platform::Object>, 2>& slots,
                  bool right);
    void openCoinTally();
    void startWonVerdict();
    // Menu keys, the panel freeze and the animation modes (MasterScript_freeze.cpp).
    void menuKeysAndFreeze();
    void unlockPlayer();
    void applyOptions();
    void developmentKeysStep();
    void storeOption(platform::Toggle* toggle, const char* key, bool& flag);
    platform::Sequence indicatorFlash(platform::Ref<platform::Image> indicator, float length, float peak);

    int wavesStarted_ = 0;
    int enemiesPlaced_ = 0;
};

// The wave number in Roman numerals with the subtractive forms: 4 "IV", 9 "IX", 14 "XIV".
std::string romanNumeral(int number);

}  // namespace match
