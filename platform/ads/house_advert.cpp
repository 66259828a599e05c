/*
 * Plays a timed full-screen card and reports what becomes of it through a queue of answers. show()
 * builds the card from its layout, takes over the interface's modal root and selection, and queues
 * Started; pollInput() then runs the clock frame by frame until the time is up, a skip or Escape
 * closes the card, or the card is lost. Calls such as show() and close() only add to the queue:
 * deliver(), the last step of pollInput(), is where listeners are called. setCard() and
 * initialize() must come before show(), which otherwise queues an error and Failed.
 */
#include "platform/ads/house_advert.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace platform {
namespace {

constexpr const char* kSection = "adverts";

// The countdown's text: the layout's "countdown" with "{seconds}" replaced.
std::string countdownText(const UiLayout* layout, int seconds) {
    const std::string number = std::to_string(seconds);
    if (layout == nullptr) return number;
    auto it = layout->strings.find("countdown");
    if (it == layout->strings.end()) return number;
    std::string text = it->second;
    const std::string token = "{seconds}";
    // The search resumes behind the inserted number, so replaced text is not scanned again. With
    // 12 seconds, "{seconds} of {seconds}" becomes "12 of {seconds}", the next search starts at
    // position 2, and the result is "12 of 12".
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + number.size()))
        text.replace(at, token.size(), number);
    return text;
}

// Turns a lookup result that may be null into a handle, an empty one for null, so nodes the layout
// leaves out need no special case in show().
template <typename T>
Ref<T> refTo(T* p) {
    return p != nullptr ? Ref<T>(p) : Ref<T>();
}

}  // namespace

const char* advertResultName(AdvertResult result) {
    switch (result) {
        case AdvertResult::Finished: return "finished";
        case AdvertResult::Skipped: return "skipped";
        case AdvertResult::Failed: return "failed";
    }
    return "failed";
}

void declareAdvertSettings(SettingsSchema& schema) {
    // No identifier is built in: a store build names its own in its settings file.
    schema.addString(kSection, "gameId", "");
    schema.addBool(kSection, "testMode", false);
    schema.addFloat(kSection, "houseSeconds", HouseAdvert::kDefaultSeconds, HouseAdvert::kMinSeconds, HouseAdvert::kMaxSeconds);
}

HouseAdvert::HouseAdvert(Engine& engine, float seconds) : engine_(engine), seconds_(kDefaultSeconds) { setSeconds(seconds); }

HouseAdvert::~HouseAdvert() = default;

void HouseAdvert::setSeconds(float seconds) {
    // Keeps seconds_ between 1 and 120, which refreshCard() relies on when it divides by it: 0.2
    // becomes 1 and 500 becomes 120. NaN would pass through the clamp, so anything not finite
    // takes the default of 15 instead.
    seconds_ = std::isfinite(seconds) ? std::clamp(seconds, kMinSeconds, kMaxSeconds) : kDefaultSeconds;
}

void HouseAdvert::setCard(HouseAdvertCard card) { card_ = std::move(card); }

void HouseAdvert::addListener(AdvertListener& listener) {
    if (!registered(&listener)) listeners_.push_back(&listener);
}

void HouseAdvert::removeListener(AdvertListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// Compares addresses without following the pointer, so deliver() can ask about a listener that was
// removed and destroyed earlier in the same round.
bool HouseAdvert::registered(const AdvertListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void HouseAdvert::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    // A repeated call still updates the identifier and the test mode, but ready is queued only the
    // first time. testMode_ is read when a card is built, so a change shows on the next card.
    if (initialized_) return;
    initialized_ = true;
    // The house advert has every placement at hand; it says so for the one a game asks for
    // most, with the empty name standing for "any".
    answers_.push_back({Answer::Kind::Ready, "", AdvertResult::Failed});
}

bool HouseAdvert::isReady(const std::string& /*placement*/) const { return initialized_ && !showing_ && card_.layout != nullptr; }

// The error goes first, so a listener knows the reason by the time it hears Failed. An advert
// already on screen is left as it is when a second one is refused.
void HouseAdvert::fail(const std::string& placement, const std::string& message) {
    answers_.push_back({Answer::Kind::Error, message, AdvertResult::Failed});
    answers_.push_back({Answer::Kind::Finished, placement, AdvertResult::Failed});
}

void HouseAdvert::show(const std::string& placement) {
    if (!initialized_) return fail(placement, "adverts: \"" + placement + "\" was asked for before the service was initialised");
    if (showing_) return fail(placement, "adverts: \"" + placement + "\" was asked for while an advert is showing");
    if (card_.layout == nullptr) return fail(placement, "adverts: the house advert has no card to show");

    Scene& scene = engine_.scene();
    const UiNodes nodes = buildUiLayout(scene, *card_.layout);
    Object* root = nodes.node("Card");
    if (root == nullptr) {
        // The layout is already built into the scene at this point, so its canvas has to be
        // destroyed here or it would stay behind.
        if (Object* canvas = nodes.root()) scene.destroy(*canvas);
        return fail(placement, "adverts: the house advert's card has no \"Card\"");
    }
    // Handles, because something else may destroy these objects while the advert runs. Only "Card"
    // is required; refreshCard() passes over the other nodes when they are missing.
    canvas_ = refTo(nodes.root());
    root_ = Ref<Object>(root);
    picture_ = refTo(nodes.get<Image>("Card/Picture"));
    caption_ = refTo(nodes.get<Text>("Card/Caption"));
    countdown_ = refTo(nodes.get<Text>("Card/Countdown"));
    progress_ = refTo(nodes.get<Slider>("Card/Progress"));
    if (Object* mark = nodes.node("Card/TestMark")) mark->setActive(testMode_);
    Object* skipButton = nodes.node("Card/Skip");
    if (Button* button = nodes.get<Button>("Card/Skip")) {
        HouseAdvert* self = this;
        const Ref<Object> card = root_;
        // The card's own button: a click after this card is gone (a later card) does nothing.
        button->onClick.add([self, card] {
            if (self->showing_ && self->root_.get() == card.get()) self->skip();
        });
        button->onCancel.add([self, card] {
            if (self->showing_ && self->root_.get() == card.get()) self->skip();
        });
    }

    showing_ = true;
    // The first pollInput() after this skips both the Escape check and the time step, so input and
    // frame time from the moment of opening do not count against the card.
    freshlyShown_ = true;
    placement_ = placement;
    elapsed_ = 0.0f;
    // -1 matches no slide and no countdown value, so the refreshCard() call below fills in both
    // instead of taking them for unchanged.
    slide_ = -1;
    countdownShown_ = -1;
    if (auto* ui = engine_.service<UiModule>()) {
        // The old selection must be read before the skip button replaces it; close() puts it back.
        selectionBefore_ = refTo(ui->selected());
        ui->setModalRoot(root);
        ui->setSelected(skipButton);
    }
    refreshCard();
    answers_.push_back({Answer::Kind::Started, placement, AdvertResult::Failed});
}

void HouseAdvert::skip() {
    if (showing_) close(AdvertResult::Skipped);
}

Object* HouseAdvert::cardRoot() const { return showing_ ? root_.get() : nullptr; }

void HouseAdvert::close(AdvertResult result) {
    if (!showing_) return;
    // Cleared before anything else, so a skip() or close() reached from the steps below returns at
    // once and the advert queues a single Finished.
    showing_ = false;
    if (Object* canvas = canvas_.get()) canvas->scene().destroy(*canvas);
    if (auto* ui = engine_.service<UiModule>()) {
        ui->setModalRoot(nullptr);
        Object* before = selectionBefore_.get();
        // The object selected before may have been destroyed or switched off while the card was
        // up; the selection is then cleared.
        ui->setSelected(before != nullptr && before->activeInHierarchy() ? before : nullptr);
    }
    canvas_ = {};
    root_ = {};
    picture_ = {};
    caption_ = {};
    countdown_ = {};
    progress_ = {};
    selectionBefore_ = {};
    slide_ = -1;
    answers_.push_back({Answer::Kind::Finished, placement_, result});
}

void HouseAdvert::refreshCard() {
    const float share = std::clamp(elapsed_ / seconds_, 0.0f, 1.0f);
    // The share is mapped onto the slider's own range: at 6 of 15 seconds it is 0.4, which on a
    // range of 0 to 50 gives 20.
    if (Slider* bar = progress_.get()) bar->setValueWithoutNotify(bar->minValue + (bar->maxValue - bar->minValue) * share);
    // Rounds up, so 14.2 seconds left reads 15 and 0 appears only at the very end. The small
    // subtraction absorbs float error: 14.00005 left reads 14, not 15.
    const int left = int(std::ceil(std::max(0.0f, seconds_ - elapsed_) - 1e-4f));
    if (left != countdownShown_) {
        countdownShown_ = left;
        if (Text* text = countdown_.get()) text->text = countdownText(card_.layout.get(), left);
    }
    if (card_.slides.empty()) return;
    const int count = int(card_.slides.size());
    // With 3 slides, a share of 0.4 gives 1.2 and so slide 1. At share 1 the product equals the
    // count, and the minimum holds it on the last slide.
    const int slide = std::min(count - 1, int(share * float(count)));
    if (slide == slide_) return;
    slide_ = slide;
    HouseAdvertSlide& shown = card_.slides[size_t(slide)];
    // The painted picture is stored in card_, so later adverts with the same card reuse it. If
    // paint() gives null, it is tried again the next time the slide comes up.
    if (shown.picture == nullptr && shown.paint) shown.picture = shown.paint();
    if (Image* image = picture_.get()) image->picture = shown.picture;
    if (Text* text = caption_.get()) text->text = shown.caption;
}

void HouseAdvert::pollInput() {
    if (showing_) {
        if (root_.get() == nullptr || root_->isBeingDestroyed()) {
            // Something else took the card away.
            showing_ = false;
            canvas_ = {};
            root_ = {};
            answers_.push_back({Answer::Kind::Error, "adverts: the house advert's card went away", AdvertResult::Failed});
            answers_.push_back({Answer::Kind::Finished, placement_, AdvertResult::Failed});
        } else if (freshlyShown_) {
            freshlyShown_ = false;
        } else if (auto* input = engine_.service<InputModule>(); input != nullptr && input->getKeyDown("escape")) {
            close(AdvertResult::Skipped);  // the key that closes things on a desktop closes the card too
        } else {
            elapsed_ += engine_.time().unscaledDeltaTime();
            refreshCard();
            if (elapsed_ >= seconds_) close(AdvertResult::Finished);
        }
    } else {
        freshlyShown_ = false;
    }
    // Delivery comes last, so answers queued by the steps above go out in this same call.
    deliver();
}

void HouseAdvert::sceneUnloading(Scene& scene) {
    if (!showing_) return;
    // A card in another scene is not affected. If the canvas is already gone there is no scene to
    // compare, and the advert is cut off.
    if (Object* canvas = canvas_.get(); canvas != nullptr && &canvas->scene() != &scene) return;
    showing_ = false;
    canvas_ = {};
    root_ = {};
    selectionBefore_ = {};
    if (auto* ui = engine_.service<UiModule>()) ui->setModalRoot(nullptr);
    answers_.push_back({Answer::Kind::Error, "adverts: the scene changed under the advert", AdvertResult::Failed});
    answers_.push_back({Answer::Kind::Finished, placement_, AdvertResult::Failed});
}

void HouseAdvert::deliver() {
    // Listeners may show, register or unregister while they answer: what they add waits for
    // the next round, and one removed meanwhile hears nothing more.
    std::vector<Answer> answers;
    answers.swap(answers_);
    for (const Answer& answer : answers) {
        // A copy, since callbacks may change listeners_. It is taken again for each answer, so a
        // listener added during one answer hears those after it.
        const std::vector<AdvertListener*> listeners = listeners_;
        // Logged outside the listener loop, so an error is recorded once, even when nobody is
        // registered.
        if (answer.kind == Answer::Kind::Error) log(answer.text);
        for (AdvertListener* listener : listeners) {
            if (!registered(listener)) continue;
            switch (answer.kind) {
                case Answer::Kind::Ready: listener->onAdvertReady(answer.text); break;
                case Answer::Kind::Error: listener->onAdvertError(answer.text); break;
                case Answer::Kind::Started: listener->onAdvertStarted(answer.text); break;
                case Answer::Kind::Finished: listener->onAdvertFinished(answer.text, answer.result); break;
            }
        }
    }
}

HouseAdvert& installHouseAdvert(Engine& engine) {
    float seconds = HouseAdvert::kDefaultSeconds;
    if (const Settings* settings = engine.service<Settings>(); settings != nullptr && settings->has(kSection, "houseSeconds"))
        seconds = settings->getFloat(kSection, "houseSeconds");
    // The engine takes ownership; the service entry and the returned reference both lead to this
    // same object.
    HouseAdvert& advert = engine.addModule(std::make_unique<HouseAdvert>(engine, seconds));
    engine.setService<AdvertService>(&advert);
    return advert;
}

}  // namespace platform
