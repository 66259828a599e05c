#pragma once
// The offline house advert: the advert service the game ships with. Shown, it lays a
// full-screen card over everything (a layout the game hands down), which shows the game's own
// pictures in turn for a set number of seconds (the setting "adverts.houseSeconds"), with a
// progress bar, a countdown and a skip button. Watched to the end it answers Finished; the skip
// button (a tap, a click, or the interface's submit or cancel button while it is selected) and
// the Escape key answer Skipped. Initialised, it answers ready once with an empty placement:
// it can show every placement. Nothing goes over the network and nothing about the player is kept: the
// service holds only the advert on screen.
//
// While the card shows it is the interface's modal root: nothing behind it can be pressed,
// and the selection sits on the skip button; the selection from before comes back when the
// card goes. The advert runs on real time, so a slowed or stopped game clock does not stretch
// it. A scene change under the card cuts it off (Failed).
//
// The card's nodes, found by path under the layout's canvas: "Card" (the root, filling the
// screen), "Card/Picture" (an image), "Card/Caption" and "Card/Countdown" (texts),
// "Card/Progress" (a slider), "Card/Skip" (a button) and "Card/TestMark" (shown in test mode
// only). The layout's string "countdown" is the countdown's text, "{seconds}" standing for the
// whole seconds left.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/advert_service.h"
#include "platform/core/engine_module.h"
#include "platform/core/handle.h"
#include "platform/render/ui_draw_list.h"

namespace platform {

class Engine;
class Object;
class Image;
class Text;
class Slider;
struct UiLayout;

struct HouseAdvertSlide {
    std::shared_ptr<const ImageData> picture;
    std::string caption;
    // Makes the picture the first time the slide shows, when it has none yet: a card given at
    // start costs nothing until an advert is watched.
    std::function<std::shared_ptr<const ImageData>()> paint = nullptr;
};

struct HouseAdvertCard {
    std::shared_ptr<const UiLayout> layout;
    std::vector<HouseAdvertSlide> slides;  // shown in turn, each for an equal share of the advert
};

class HouseAdvert : public EngineModule, public AdvertService {
public:
    static constexpr float kDefaultSeconds = 15.0f;
    static constexpr float kMinSeconds = 1.0f;
    static constexpr float kMaxSeconds = 120.0f;

    HouseAdvert(Engine& engine, float seconds);
    ~HouseAdvert() override;

    // What the card looks like. Without a card (or with a layout lacking "Card") no advert can
    // be shown: showing one answers an error and Failed.
    void setCard(HouseAdvertCard card);
    const HouseAdvertCard& card() const { return card_; }

    void addListener(AdvertListener& listener) override;
    void removeListener(AdvertListener& listener) override;
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement) override;
    bool isShowing() const override { return showing_; }

    // Closes the advert on screen as skipped (the skip button's action).
    void skip();

    float seconds() const { return seconds_; }
    void setSeconds(float seconds);
    // Real seconds the advert on screen has run.
    float elapsed() const { return elapsed_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // The card on screen, or null.
    Object* cardRoot() const;
    // The slide on screen (0 first), or -1.
    int slideShown() const { return slide_; }

    // Advances the advert on screen, then delivers the answers waiting.
    void pollInput() override;
    void sceneUnloading(Scene& scene) override;

private:
    struct Answer {
        enum class Kind { Ready, Error, Started, Finished } kind;
        std::string text;  // the placement, or the error's message
        AdvertResult result = AdvertResult::Failed;
    };
    void fail(const std::string& placement, const std::string& message);
    void close(AdvertResult result);
    void refreshCard();
    void deliver();
    bool registered(const AdvertListener* listener) const;

    Engine& engine_;
    float seconds_;
    HouseAdvertCard card_;
    std::vector<AdvertListener*> listeners_;
    std::vector<Answer> answers_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;

    bool showing_ = false;
    bool freshlyShown_ = false;  // opened in this frame: its clock starts in the next
    std::string placement_;
    float elapsed_ = 0.0f;
    int slide_ = -1;
    int countdownShown_ = -1;
    Ref<Object> canvas_;
    Ref<Object> root_;
    Ref<Image> picture_;
    Ref<Text> caption_;
    Ref<Text> countdown_;
    Ref<Slider> progress_;
    Ref<Object> selectionBefore_;
};

// Adds the house advert to the engine, registered as the engine's AdvertService, with its
// length from the settings when they declare the "adverts" section.
HouseAdvert& installHouseAdvert(Engine& engine);

}  // namespace platform
