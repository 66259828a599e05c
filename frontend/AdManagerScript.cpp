/*
 * Connects the menu scene to the advert service: onStart registers and initialises, onLateUpdate
 * keeps the button in step, ShowAD starts an advert, and the service answers through the listener
 * methods. Service and menu are looked up at each use and may be absent. Only the service
 * registered with is remembered, for onDestroy.
 */
#include "frontend/AdManagerScript.h"

#include "frontend/MainMenuScript.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"

namespace frontend {

// registeredWith_ is left out on purpose and stays null, so destroying a copy that never started
// does not unregister anything.
AdManagerScript::AdManagerScript(const AdManagerScript& other)
    : ComponentOf(other), GooglePlay_ID(other.GooglePlay_ID), TestMode(other.TestMode), advertButton(other.advertButton) {}

platform::AdvertService* AdManagerScript::service() const { return engine().service<platform::AdvertService>(); }

// Gives null both when no object has the tag and when the tagged one has no menu, so callers have
// to check.
MainMenuScript* AdManagerScript::menu() const {
    platform::Object* camera = scene().findWithTag("MainCamera");
    return camera != nullptr ? camera->getComponent<MainMenuScript>() : nullptr;
}

void AdManagerScript::onStart() {
    platform::AdvertService* ads = service();
    if (ads == nullptr) {
        platform::log("adverts: no advert service; the advert button stays off");
        return;
    }
    // Listening begins before initialize, so an answer given during that call still arrives here.
    ads->addListener(*this);
    registeredWith_ = ads;
    ads->initialize(GooglePlay_ID, TestMode);
}

void AdManagerScript::onLateUpdate() {
    if (platform::Button* button = advertButton.get()) button->interactable = canShow();
}

bool AdManagerScript::canShow() const {
    const platform::AdvertService* ads = service();
    const MainMenuScript* m = menu();
    // Without a menu the button stays off too, as there would be nobody to pay the reward.
    return ads != nullptr && ads->isReady(kRewardedPlacement) && !ads->isShowing() && m != nullptr && m->idle();
}

void AdManagerScript::onDestroy() {
    platform::log("DestroyAdController");
    // The remembered pointer is used only if it is still the engine's current service; one that
    // has been removed or replaced meanwhile is not touched.
    if (registeredWith_ != nullptr && registeredWith_ == service()) registeredWith_->removeListener(*this);
    registeredWith_ = nullptr;
}

void AdManagerScript::ShowAD(const std::string& placement) {
    platform::AdvertService* ads = service();
    if (ads == nullptr) return;
    // A press while the menu is busy (the splash, a run being started, an advert on screen)
    // shows nothing: an advert cut off by the level loading could not pay out.
    const MainMenuScript* m = menu();
    if (ads->isShowing() || (m != nullptr && !m->idle())) return;
    ads->show(placement);
}

void AdManagerScript::onAdvertReady(const std::string& /*placement*/) {}
void AdManagerScript::onAdvertError(const std::string& /*message*/) {}
void AdManagerScript::onAdvertStarted(const std::string& /*placement*/) {}

void AdManagerScript::onAdvertFinished(const std::string& placement, platform::AdvertResult result) {
    // Both conditions are needed: a skipped "rewardedVideo" ends here, and so does another
    // placement watched to the end.
    if (placement != kRewardedPlacement || result != platform::AdvertResult::Finished) return;
    if (MainMenuScript* m = menu()) {
        m->WatchedRewardVideo();
    } else {
        platform::log("adverts: a watched advert found no menu on \"MainCamera\" to reward it");
    }
}

}  // namespace frontend
