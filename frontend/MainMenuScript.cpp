#include "frontend/MainMenuScript.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "frontend/profile_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/device/device_module.h"
#include "platform/input/input_module.h"
#include "platform/render/camera.h"
#include "platform/store/profile_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"

namespace frontend {

namespace keys = profile_keys;
using platform::Vec4;

namespace {

// The option keys in the order the first start stores them.
constexpr const char* kOptionKeys[] = {keys::kScorePopUps, keys::kVibration, keys::kPostFx, keys::kWeatherFx, keys::kShadows};

void setOn(const platform::Ref<platform::Toggle>& toggle, bool on) {
    if (platform::Toggle* t = toggle.get()) t->setIsOn(on);
}

void setActive(const platform::Ref<platform::Object>& object, bool active) {
    if (platform::Object* o = object.get()) o->setActive(active);
}

}  // namespace

platform::ProfileStore* MainMenuScript::store() const { return engine().service<platform::ProfileStore>(); }

void MainMenuScript::onCreate() {
    engine().time().setTimeScale(1.0f);
    highScore = 0.0f;
    // The splash covers the menu from the first frame: the logo over the first picture over black.
    if (platform::Image* logo = enginelogofade.get()) {
        logo->object().setActive(true);
        logo->color.a = alphau;
    }
    if (platform::Image* fade = fadeObj.get()) fade->object().setActive(true);
    if (platform::Image* splash = splashScreen.get()) {
        splash->object().setActive(true);
        if (!splashscreenimages.empty()) splash->picture = splashscreenimages.front();
    }
    colourSplash();

    // The controls picture fades as one: every image and text under it keeps the colour the
    // layout gave it, scaled by the picture's opacity.
    controlsGraphics_.clear();
    if (platform::Object* picture = controlsImage.get()) {
        for (platform::Image* image : picture->getComponentsInChildren<platform::Image>())
            controlsGraphics_.push_back({platform::Ref<platform::Object>(&image->object()), image->color});
        for (platform::Text* text : picture->getComponentsInChildren<platform::Text>())
            controlsGraphics_.push_back({platform::Ref<platform::Object>(&text->object()), text->color});
    }

    // First start: the options begin on. Later starts find their keys and leave them. The
    // absent ones are stored in one write (one wait for the disk instead of five).
    platform::ProfileStore* profile = store();
    if (profile != nullptr) {
        std::vector<platform::ProfileEntry> absent;
        for (const char* key : kOptionKeys) {
            if (profile->hasKey(key)) continue;
            if (std::string_view(key) == keys::kScorePopUps) platform::log("Woah we didn't have that key yet lol");
            absent.push_back({key, platform::ProfileValue::ofInt(1)});
        }
        if (!absent.empty()) profile->setGroup(absent);
    }
    auto isOne = [profile](const char* key) { return profile != nullptr && profile->getInt(key) == 1; };
    setOn(scorePopUpsToggle, isOne(keys::kScorePopUps));
    setOn(VibrationToggle, isOne(keys::kVibration));
    setOn(PostFxToggle, isOne(keys::kPostFx));
    setOn(WeatherFxToggle, isOne(keys::kWeatherFx));
    setOn(ShadowsToggle, isOne(keys::kShadows));

    if (platform::Text* text = highScoreText.get()) text->object().setActive(false);
    showCoins(profile != nullptr ? profile->getInt(keys::kOstrelCoins) : 0);
}

void MainMenuScript::onStart() {
    engine().time().setVSyncCount(0);
    engine().time().setTargetFrameRate(60);

    splashScreenLock = true;
    lockButtons(true);
    startSequence(splashscreenanimation());

    platform::ProfileStore* profile = store();
    highScore = profile != nullptr ? profile->getFloat(keys::kHighScore) : 0.0f;
    score = profile != nullptr ? profile->getFloat(keys::kScore) : 0.0f;
    if (score > highScore) {
        highScore = score;
        if (profile != nullptr) profile->setFloat(keys::kHighScore, highScore);
    }
    highscoreVisible();
    started_ = true;
}

void MainMenuScript::onUpdate() {
    platform::InputModule* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;

    if (wipeKeyEnabled && input->getKeyDown("-")) wipeProfile();

    if (splashScreenLock && (input->getButton("AP1") || input->getButtonDown("Escape") || input->getKeyDown("space") ||
                             input->getMouseButtonDown(0))) {
        skipSplashScreen = true;
        speedLogos = kSkippedSpeed;
    }

    refreshControlsPicture();
}

void MainMenuScript::refreshControlsPicture() {
    platform::Object* picture = controlsImage.get();
    if (picture == nullptr) return;
    float velocity = 0.0f;  // the step starts from rest every frame, so it eases the same way each time
    const float target = showControlsImage ? 1.0f : 0.0f;
    alphaimage = platform::smoothDamp(alphaimage, target, velocity, kControlsSmoothTime, engine().time().deltaTime());
    if (!showControlsImage && alphaimage <= kControlsHideAt) picture->setActive(false);
    for (const PictureGraphic& graphic : controlsGraphics_) {
        platform::Object* o = graphic.object.get();
        if (o == nullptr) continue;
        const Vec4 colour(graphic.color.r, graphic.color.g, graphic.color.b, graphic.color.a * alphaimage);
        if (auto* image = o->getComponent<platform::Image>()) image->color = colour;
        if (auto* text = o->getComponent<platform::Text>()) text->color = colour;
    }
}

void MainMenuScript::storeToggle(const platform::Ref<platform::Toggle>& toggle, const char* key) {
    const platform::Toggle* t = toggle.get();
    platform::ProfileStore* profile = store();
    if (t == nullptr || profile == nullptr) return;
    profile->setInt(key, t->isOn() ? 1 : 0);
}

void MainMenuScript::Vibration() { storeToggle(VibrationToggle, keys::kVibration); }
void MainMenuScript::PostFx() { storeToggle(PostFxToggle, keys::kPostFx); }
void MainMenuScript::WeatherFx() { storeToggle(WeatherFxToggle, keys::kWeatherFx); }
void MainMenuScript::Shadows() { storeToggle(ShadowsToggle, keys::kShadows); }
void MainMenuScript::TurnScorePopUpsOnOff() { storeToggle(scorePopUpsToggle, keys::kScorePopUps); }

void MainMenuScript::enableControlImage() {
    showControlsImage = true;
    setActive(controlsImage, true);
}

void MainMenuScript::controlimagebuttonpress() { showControlsImage = false; }

void MainMenuScript::highscoreVisible() {
    platform::Text* text = highScoreText.get();
    if (text == nullptr || highScore <= 0.0f) return;
    text->text = highScoreLabel(highScore);
    text->object().setActive(true);
}

void MainMenuScript::StartGame() {
    // One press starts one run: a second press during the fade or the load changes nothing.
    if (starting_ || splashScreenLock) return;
    if (readLevelAhead) readLevelAhead();
    platform::ProfileStore* profile = store();
    if (profile == nullptr || profile->getInt(keys::kOstrelCoins) <= 0) {
        starting_ = true;
        startSequence(FadeOutAndStartGame());
        return;
    }
    setActive(MenuAskToSpendCoinBeforeStartingGame, true);
}

void MainMenuScript::StartGameWithCoin() {
    if (starting_) return;  // a coin is spent once, however often the answer is pressed
    starting_ = true;
    platform::ProfileStore* profile = store();
    if (profile != nullptr) {
        const int coins = profile->getInt(keys::kOstrelCoins) - 1;
        profile->setInt(keys::kOstrelCoins, coins);
        showCoins(coins);
        profile->setInt(keys::kSpentACoin, 1);
    }
    startSequence(FadeOutAndStartGame());
}

void MainMenuScript::JustStartGame() {
    if (starting_) return;
    starting_ = true;
    startSequence(FadeOutAndStartGame());
}

platform::Sequence MainMenuScript::FadeOutAndStartGame() {
    fadeVelocity_ = 0.0f;
    if (platform::Image* fade = fadeObj.get()) fade->object().setActive(true);
    while (alphaf < 1.0f) {
        alphaf = platform::smoothDamp(alphaf, kFadeTarget, fadeVelocity_, kFadeSmoothTime, engine().time().deltaTime());
        if (platform::Image* fade = fadeObj.get()) fade->color = Vec4(0.0f, 0.0f, 0.0f, alphaf);
        co_await platform::nextFrame();
    }
    startSequence(LoadAsynchronously(1));
}

platform::Sequence MainMenuScript::LoadAsynchronously(int sceneIndex) {
    load_ = engine().loadSceneAsync(sceneIndex);
    if (!load_) co_return;  // the engine has logged the unknown scene
    setActive(loadingScreen, true);
    if (platform::Object* screen = loadingScreen.get()) {
        for (const auto& covered : underLoadingScreen) setActive(covered, false);
        // Over nothing but the camera's clear, the screen's opaque picture would cover every
        // pixel to give its own colour: the camera clears to that colour instead.
        auto* picture = screen->getComponent<platform::Image>();
        auto* lens = object().getComponent<platform::Camera>();
        if (picture != nullptr && lens != nullptr && picture->drawnColor().w >= 1.0f) {
            lens->backgroundColor = picture->drawnColor();
            picture->setEnabled(false);
        }
    }
    while (!load_->done()) {
        const float progress = shownProgress(load_->progress());
        if (platform::Slider* slider = loadSlider.get()) slider->setValue(progress);
        if (platform::Text* text = progressText.get()) text->text = progressLabel(progress);
        co_await platform::nextFrame();
    }
    // Done: the level replaces the menu at the next frame start.
    const float progress = shownProgress(load_->progress());
    if (platform::Slider* slider = loadSlider.get()) slider->setValue(progress);
    if (platform::Text* text = progressText.get()) text->text = progressLabel(progress);
}

void MainMenuScript::openLink(const std::string& address) {
    if (auto* device = engine().service<platform::DeviceModule>()) device->openUrl(address);
}

void MainMenuScript::OpenPaypal() { openLink(links.paypal); }
void MainMenuScript::OpenYoutube() { openLink(links.youtube); }
void MainMenuScript::OpenDiscord() { openLink(links.discord); }
void MainMenuScript::OpenTwitter() { openLink(links.twitter); }
void MainMenuScript::OpenDeviantart() { openLink(links.deviantart); }

platform::Sequence MainMenuScript::splashscreenanimation() {
    splashPicture_ = -1;
    fadeStep_ = -1;
    // The engine logo fades over its frames; a skip only fades it faster.
    for (int frame = 0; frame < kLogoFrames; ++frame) {
        alphau -= speedLogos;
        if (platform::Image* logo = enginelogofade.get()) logo->color.a = alphau;
        co_await platform::nextFrame();
    }
    if (platform::Image* logo = enginelogofade.get()) logo->object().setActive(false);

    // The pictures play in order; once skipped, the rest go by in this frame.
    for (size_t i = 0; i < splashscreenimages.size(); ++i) {
        splashPicture_ = int(i);
        if (platform::Image* splash = splashScreen.get()) splash->picture = splashscreenimages[i];
        if (!skipSplashScreen) co_await platform::waitSeconds(kPictureSeconds);
    }
    if (!skipSplashScreen) co_await platform::waitSeconds(kHoldSeconds);

    // The splash picture fades first; past step 20 (or once skipped) the black fade image fades
    // with it. Once the fade image is clear the steps left run in this frame, leaving `alphaf`
    // below 0.
    for (int step = 0; step < kFadeSteps; ++step) {
        fadeStep_ = step;
        alphas -= speedLogos;
        if (step > kFadeImageFromStep || skipSplashScreen) alphaf -= speedLogos;
        colourSplash();
        if (alphaf > 0.0f) co_await platform::waitSeconds(kFadeStepSeconds);
    }
    endSplash();
}

void MainMenuScript::colourSplash() {
    if (platform::Image* splash = splashScreen.get()) splash->color = Vec4(1.0f, 1.0f, 1.0f, alphas);
    if (platform::Image* fade = fadeObj.get()) fade->color = Vec4(0.0f, 0.0f, 0.0f, alphaf);
}

void MainMenuScript::endSplash() {
    splashScreenLock = false;
    lockButtons(false);
    if (platform::Image* splash = splashScreen.get()) splash->object().scene().destroy(splash->object());
    creditRunWinnings();
}

void MainMenuScript::creditRunWinnings() {
    platform::ProfileStore* profile = store();
    if (profile == nullptr) return;
    const int won = profile->getInt(keys::kWonOstrelCoins);
    const int coins = profile->getInt(keys::kOstrelCoins);
    // The text shows the balance before the winnings; it catches up when the emblem is tapped.
    showCoins(coins);
    if (won <= 0) {
        profile->setInt(keys::kWonOstrelCoins, 0);
        return;
    }
    if (platform::Image* emblem = CoinAwardedEmblem.get(); emblem != nullptr && !CoinAwardSprites.empty())
        emblem->picture = CoinAwardSprites[won > 1 && CoinAwardSprites.size() > 1 ? 1 : 0];
    // Credited and cleared together, so a crash between the two cannot credit the same coins twice.
    profile->setGroup({{keys::kOstrelCoins, platform::ProfileValue::ofInt(coins + won)},
                       {keys::kWonOstrelCoins, platform::ProfileValue::ofInt(0)}});
    startEmblem();
}

void MainMenuScript::WatchedRewardVideo() {
    if (platform::Image* emblem = CoinAwardedEmblem.get(); emblem != nullptr && !CoinAwardSprites.empty())
        emblem->picture = CoinAwardSprites[0];
    ++rewardsPending_;
    invokeLater("InvokedRewardMethod", kRewardDelay);
}

void MainMenuScript::InvokedRewardMethod() {
    if (rewardsPending_ > 0) --rewardsPending_;
    startEmblem();
    if (platform::ProfileStore* profile = store()) profile->setInt(keys::kOstrelCoins, profile->getInt(keys::kOstrelCoins) + 1);
}

bool MainMenuScript::invokeMethod(std::string_view name) {
    if (name == "InvokedRewardMethod") {
        InvokedRewardMethod();
        return true;
    }
    return false;
}

void MainMenuScript::onDestroy() {
    // A coin watched for but not yet paid (the menu left within its 0.2 s) is paid now: the
    // player watched the advert to the end.
    if (rewardsPending_ <= 0) return;
    if (platform::ProfileStore* profile = store())
        profile->setInt(keys::kOstrelCoins, profile->getInt(keys::kOstrelCoins) + rewardsPending_);
    rewardsPending_ = 0;
}

void MainMenuScript::startEmblem() {
    // One emblem at a time: a new award starts it afresh rather than letting two growths add
    // up or an old removal hide the new emblem.
    stopSequence(emblemGrowth_);
    stopSequence(emblemFade_);
    emblemGrowth_ = startSequence(CoinEarnedAnimation());
}

platform::Sequence MainMenuScript::CoinEarnedAnimation() {
    platform::Image* emblem = CoinAwardedEmblem.get();
    if (emblem == nullptr) co_return;
    platform::Object& object = emblem->object();
    object.setActive(true);
    if (auto* ui = engine().service<platform::UiModule>(); ui != nullptr && ui->selected() != nullptr)
        ui->setSelected(&object);  // keys and the pad reach it at once
    EarnedCoinScale = 0.0f;
    const float step = kEmblemScaleStep;
    for (int i = 0; i < kEmblemSteps; ++i) {
        if (i < kEmblemSettleSteps) {
            const float change = i < kEmblemGrowSteps ? step : -step / 10.0f;
            platform::Vec3 scale;
            for (int axis = 0; axis < 3; ++axis) {
                EarnedCoinScale += change;
                scale[axis] = EarnedCoinScale;
            }
            object.setLocalScale(scale);
            EarnedCoinColor = Vec4(1.0f, 1.0f, 1.0f, platform::clamp01(EarnedCoinColor.a + kEmblemAlphaStep));
        }
        paintEmblem();
        co_await platform::waitRealSeconds(kEmblemStepSeconds);
    }
}

void MainMenuScript::paintEmblem() {
    platform::Image* image = CoinAwardedEmblem.get();
    if (image == nullptr) return;
    image->color = EarnedCoinColor;
    // Its caption fades with it.
    for (platform::Text* text : image->object().getComponentsInChildren<platform::Text>()) text->color.a = EarnedCoinColor.a;
}

void MainMenuScript::ClickedEarnedCoinButton() {
    if (platform::ProfileStore* profile = store()) showCoins(profile->getInt(keys::kOstrelCoins));
    stopSequence(emblemFade_);
    emblemFade_ = startSequence(ItemUnlockedAnimationFadeAway());
}

platform::Sequence MainMenuScript::ItemUnlockedAnimationFadeAway() {
    for (int i = 0; i < kEmblemSteps; ++i) {
        EarnedCoinColor.a = platform::clamp01(EarnedCoinColor.a - kEmblemAlphaStep);
        paintEmblem();  // the emblem fades out as the colour loses its alpha
        co_await platform::waitRealSeconds(kEmblemFadeStepSeconds);
    }
    if (platform::Image* image = CoinAwardedEmblem.get()) image->object().setActive(false);
}

void MainMenuScript::wipeProfile() {
    platform::ProfileStore* profile = store();
    if (profile == nullptr) return;
    profile->deleteAll();
    platform::log("menu: the profile was wiped");
    platform::log("menu: the profile was reset to its defaults");
    platform::log("Vibration = ", profile->getInt(keys::kVibration));
    platform::log("ScorePopUps = ", profile->getInt(keys::kScorePopUps));
    platform::log("PostFx = ", profile->getInt(keys::kPostFx));
    platform::log("WeatherFx = ", profile->getInt(keys::kWeatherFx));
    platform::log("HighScore = ", platform::floatToText(profile->getFloat(keys::kHighScore)));
    platform::log("OstrelCoins = ", profile->getInt(keys::kOstrelCoins));
    profile->flush();
    platform::log("menu: the profile was saved");
}

void MainMenuScript::showCoins(int coins) {
    if (platform::Text* text = ostrelCoinText.get()) text->text = coinLabel(coins);
}

void MainMenuScript::lockButtons(bool locked) {
    for (const auto& ref : menuButtons) {
        platform::Object* o = ref.get();
        if (o == nullptr) continue;
        if (auto* button = o->getComponent<platform::Button>()) button->interactable = !locked;
        if (auto* toggle = o->getComponent<platform::Toggle>()) toggle->interactable = !locked;
    }
}

float MainMenuScript::shownProgress(float loadProgress) { return std::clamp(loadProgress / kLoadShown, 0.0f, 1.0f); }

std::string MainMenuScript::progressLabel(float shown) {
    // Whole percents: the load moves in steps whose shares have long decimals ("55.555557").
    const int percent = int(std::floor(std::clamp(shown, 0.0f, 1.0f) * 100.0f + 1e-3f));
    return "L O A D I N G  " + std::to_string(percent) + "% ";
}

std::string MainMenuScript::highScoreLabel(float value) { return "H I G H S C O R E : " + platform::floatToText(value); }

std::string MainMenuScript::coinLabel(int coins) { return "x " + std::to_string(coins); }

}  // namespace frontend
