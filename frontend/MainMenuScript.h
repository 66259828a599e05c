#pragma once
// The main menu's controller, on the menu's main camera: the first-run options, the high score,
// the five option toggles (stored at once, applied by the level when it starts), the controls
// picture, the coin balance, the way into a run (the ask panel when a coin could be spent, the
// fade to black, the level loaded in the background behind a progress bar), the outward links
// and the development wipe key.
//
// The splash that opens the menu is `splashscreenanimation()`: the engine logo fades over 30
// frames, the 24 splash pictures play at 0.05 s each, the last holds for a second, then the
// splash picture and the black fade image fade out. While it runs it holds `splashScreenLock`
// (the menu's buttons stay locked); a key, a click or the pad skips it. It leaves `alphaf`, the
// fade image's opacity, below 0, where the fade to the level starts from, and ends in
// `endSplash()`, which opens the lock and credits the last run's winnings
// (`creditRunWinnings()`).
//
// Coins earned in the menu (a rewarded advert watched to the end, the last run's winnings) show
// the coin-award emblem: it grows in, waits, and goes when the player taps it, which is also
// when the balance text catches up with the new balance.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"

namespace platform {
struct ImageData;
class Object;
class Image;
class Text;
class Toggle;
class Slider;
class Selectable;
class SceneLoad;
struct ImageData;
class ProfileStore;
}  // namespace platform

namespace frontend {

// The five outward addresses, from the "links" settings.
struct MenuLinks {
    std::string paypal;
    std::string youtube;
    std::string discord;
    std::string twitter;
    std::string deviantart;
};

class MainMenuScript : public platform::ComponentOf<MainMenuScript> {
public:
    // The share of the background load that counts as done: the last tenth is the swap.
    static constexpr float kLoadShown = 0.9f;
    static constexpr float kControlsHideAt = 0.15f;
    static constexpr float kControlsSmoothTime = 0.03f;
    static constexpr float kFadeTarget = 1.15f;
    static constexpr float kFadeSmoothTime = 0.3f;
    // The splash's timing: the logo's frames, each picture's time, the hold on the last one,
    // the fade's steps and the time between them, and the step from which the black fade image
    // fades with the splash picture.
    static constexpr int kLogoFrames = 30;
    static constexpr double kPictureSeconds = 0.05;
    static constexpr double kHoldSeconds = 1.0;
    static constexpr int kFadeSteps = 48;
    static constexpr double kFadeStepSeconds = 0.05;
    static constexpr int kFadeImageFromStep = 20;  // steps above it fade the black image too
    static constexpr float kSkippedSpeed = 0.2f;

    // Options and menu.
    platform::Ref<platform::Toggle> VibrationToggle;
    platform::Ref<platform::Toggle> PostFxToggle;
    platform::Ref<platform::Toggle> WeatherFxToggle;
    platform::Ref<platform::Toggle> ShadowsToggle;
    platform::Ref<platform::Toggle> scorePopUpsToggle;
    platform::Ref<platform::Object> controlsImage;
    bool showControlsImage = false;
    float alphaimage = 0.0f;
    platform::Ref<platform::Text> highScoreText;
    float score = 0.0f;
    float highScore = 0.0f;
    platform::Ref<platform::Object> MenuAskToSpendCoinBeforeStartingGame;
    platform::Ref<platform::Image> fadeObj;
    float alphaf = 1.0f;
    platform::Ref<platform::Object> loadingScreen;
    platform::Ref<platform::Slider> loadSlider;
    platform::Ref<platform::Text> progressText;
    // What the opaque loading screen covers (the pages, the fade, the splash): turned off while
    // it shows, so the frames of the load lay out and draw only what can be seen.
    std::vector<platform::Ref<platform::Object>> underLoadingScreen;
    // Asked for as soon as a run is asked for: the level's files are read while the menu fades.
    std::function<void()> readLevelAhead;

    // The splash's share of the menu.
    platform::Ref<platform::Image> enginelogofade;
    platform::Ref<platform::Image> splashScreen;
    std::vector<std::shared_ptr<const platform::ImageData>> splashscreenimages;  // the 24 pictures, in order
    bool splashScreenLock = false;
    bool skipSplashScreen = false;
    float alphas = 1.0f;
    float alphau = 1.0f;
    float speedLogos = 0.093f;

    // Coins.
    platform::Ref<platform::Text> ostrelCoinText;

    // The coin-award emblem: an image with a button, hidden until an award. Its pictures:
    // index 0 one coin, index 1 several coins.
    static constexpr int kEmblemSteps = 96;
    static constexpr int kEmblemGrowSteps = 16;
    static constexpr int kEmblemSettleSteps = 24;
    static constexpr float kEmblemStepSeconds = 0.02f;
    static constexpr float kEmblemFadeStepSeconds = 0.001f;
    static constexpr float kEmblemScaleStep = 0.005f;
    static constexpr float kEmblemAlphaStep = 0.0833f;
    static constexpr float kRewardDelay = 0.2f;
    platform::Ref<platform::Image> CoinAwardedEmblem;
    std::vector<std::shared_ptr<const platform::ImageData>> CoinAwardSprites;
    platform::Vec4 EarnedCoinColor{1.0f, 1.0f, 1.0f, 0.0f};
    float EarnedCoinScale = 0.0f;

    // Scene settings: the link addresses, whether the wipe key acts (a development aid: one
    // stray key press must not erase a player's profile), and the buttons the splash keeps
    // locked.
    MenuLinks links;
    bool wipeKeyEnabled = false;
    std::vector<platform::Ref<platform::Object>> menuButtons;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    bool invokeMethod(std::string_view name) override;

    // The five toggles' handlers: each stores 1 when its toggle is on, 0 when off.
    void Vibration();
    void PostFx();
    void WeatherFx();
    void Shadows();
    void TurnScorePopUpsOnOff();

    void enableControlImage();
    void controlimagebuttonpress();
    void highscoreVisible();

    void StartGame();
    void StartGameWithCoin();
    void JustStartGame();
    platform::Sequence FadeOutAndStartGame();
    platform::Sequence LoadAsynchronously(int sceneIndex);

    void OpenPaypal();
    void OpenYoutube();
    void OpenDiscord();
    void OpenTwitter();
    void OpenDeviantart();

    platform::Sequence splashscreenanimation();
    // The splash's last step: the lock opens, the splash image goes, the winnings are credited.
    void endSplash();
    // Where the splash hands over the last run's winnings ("WonOstrelCoins" into "OstrelCoins",
    // then 0), once the menu is unlocked, with the emblem.
    void creditRunWinnings();
    // The splash step under way, for what watches it: the picture shown (0..23, -1 during the
    // logo) and the fade step (-1 before the fade).
    int splashPicture() const { return splashPicture_; }
    bool splashOver() const { return started_ && !splashScreenLock; }
    int fadeStep() const { return fadeStep_; }

    // A rewarded advert was watched to the end: the one-coin picture, and the coin 0.2 s later.
    void WatchedRewardVideo();
    void InvokedRewardMethod();
    platform::Sequence CoinEarnedAnimation();
    // The emblem's button: the balance text catches up and the emblem goes.
    void ClickedEarnedCoinButton();
    platform::Sequence ItemUnlockedAnimationFadeAway();

    // The menu waits for the player: created, splash over, no run being started.
    bool idle() const { return started_ && !splashScreenLock && !starting_; }
    // A run is being started (fade or load under way).
    bool starting() const { return starting_; }
    // The level's background load, once the fade has reached black (null before).
    const platform::SceneLoad* backgroundLoad() const { return load_.get(); }

    // The bar's share for a load at `loadProgress` (0..1 of the engine's load).
    static float shownProgress(float loadProgress);
    // "L O A D I N G  " with the share in percent and "% ".
    static std::string progressLabel(float shown);
    static std::string highScoreLabel(float highScore);
    static std::string coinLabel(int coins);

private:
    platform::ProfileStore* store() const;
    void storeToggle(const platform::Ref<platform::Toggle>& toggle, const char* key);
    void openLink(const std::string& address);
    void wipeProfile();
    void showCoins(int coins);
    void refreshControlsPicture();
    void lockButtons(bool locked);
    void startEmblem();
    void paintEmblem();

    // The controls picture's graphics and the colours the layout gave them; the picture's
    // opacity scales them all.
    struct PictureGraphic {
        platform::Ref<platform::Object> object;
        platform::Vec4 color;
    };
    std::vector<PictureGraphic> controlsGraphics_;
    void colourSplash();

    float fadeVelocity_ = 0.0f;
    int splashPicture_ = -1;
    int fadeStep_ = -1;
    bool started_ = false;
    bool starting_ = false;
    std::shared_ptr<const platform::SceneLoad> load_;
    // Rewards whose delayed call has not come yet: credited when the menu goes first.
    int rewardsPending_ = 0;
    platform::SequenceId emblemGrowth_{};
    platform::SequenceId emblemFade_{};
};

}  // namespace frontend
