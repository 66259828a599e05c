#pragma once
// Rewarded adverts, as a store's advert service offers them: the game registers listeners,
// initialises the service with its identifier at the service and whether it wants test adverts,
// and asks for an advert of a named placement. The service answers through the listeners:
// ready (a placement can be shown), started, finished with how it ended, and errors.
//
// Answers never arrive inside the call that caused them: they are delivered in a later frame
// step, as a real service's callbacks arrive from its own thread, so a listener may show,
// register or unregister from inside one.
//
// The shipped service is the offline house advert (house_advert.h); a store build installs its
// own implementation under this interface instead (engine.setService<AdvertService>).
#include <string>

namespace platform {

class SettingsSchema;

enum class AdvertResult {
    Finished,  // watched to the end
    Skipped,   // closed before the end
    Failed,    // could not be shown, or was cut off
};

const char* advertResultName(AdvertResult result);

class AdvertListener {
public:
    virtual void onAdvertReady(const std::string& placement) = 0;
    virtual void onAdvertError(const std::string& message) = 0;
    virtual void onAdvertStarted(const std::string& placement) = 0;
    virtual void onAdvertFinished(const std::string& placement, AdvertResult result) = 0;

protected:
    ~AdvertListener() = default;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;

    // A listener stays registered until it is removed; remove it before it goes away. Adding
    // one twice registers it once.
    virtual void addListener(AdvertListener& listener) = 0;
    virtual void removeListener(AdvertListener& listener) = 0;

    // `gameId` names the game at the service; `testMode` asks for test adverts.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // Whether an advert of the placement can be shown now.
    virtual bool isReady(const std::string& placement) const = 0;
    // Shows an advert of the placement. Every call ends in one finished answer for it (Failed,
    // with an error before it, when it cannot be shown).
    virtual void show(const std::string& placement) = 0;
    // An advert is on the screen.
    virtual bool isShowing() const = 0;
};

// The "adverts" settings: the game's identifier at the service ("gameId", empty unless the
// build sets one), test mode ("testMode") and how long the house advert runs ("houseSeconds").
void declareAdvertSettings(SettingsSchema& schema);

}  // namespace platform
