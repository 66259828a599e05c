#pragma once
// The menu's link to the advert service: it registers as the service's listener and
// initialises it before its first frame, shows an advert of a placement when asked (the advert
// button shows "rewardedVideo"), and when a "rewardedVideo" advert was watched to the end it has
// the menu on the "MainCamera" object reward it (`WatchedRewardVideo`). Skipped and failed
// adverts, other placements, and the ready, started and error answers change nothing.
//
// It also keeps the advert button usable only while an advert can be shown and the menu waits
// for the player (splash over, no run being started, no advert on screen).
#include <string>

#include "platform/ads/advert_service.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
}

namespace frontend {

class MainMenuScript;

class AdManagerScript : public platform::ComponentOf<AdManagerScript>, public platform::AdvertListener {
public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // Scene settings: the game's identifier at the advert service and test mode, from the
    // "adverts" settings.
    std::string GooglePlay_ID;
    bool TestMode = false;
    // The menu's advert button (may be absent).
    platform::Ref<platform::Button> advertButton;

    AdManagerScript() = default;
    // A copy starts unregistered.
    AdManagerScript(const AdManagerScript& other);

    void onStart() override;
    // After every update, so what else tends the button's state this frame cannot outlast it.
    void onLateUpdate() override;
    void onDestroy() override;

    void ShowAD(const std::string& placement);

    void onAdvertReady(const std::string& placement) override;
    void onAdvertError(const std::string& message) override;
    void onAdvertStarted(const std::string& placement) override;
    void onAdvertFinished(const std::string& placement, platform::AdvertResult result) override;

    // The advert button can be pressed now.
    bool canShow() const;

private:
    platform::AdvertService* service() const;
    MainMenuScript* menu() const;
    platform::AdvertService* registeredWith_ = nullptr;
};

}  // namespace frontend
