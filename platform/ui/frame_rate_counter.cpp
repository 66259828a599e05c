/*
 * Counts updates and real seconds while shown and rewrites the text when a window is full. onStart
 * takes the first state from the settings; the toggle button changes it later and stores it there,
 * if the settings know the key.
 */
#include "platform/ui/frame_rate_counter.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

constexpr const char* kSection = "ui";
constexpr const char* kKey = "showFrameRate";

}  // namespace

void FrameRateCounter::onStart() {
    const Settings* settings = engine().service<Settings>();
    const bool on =
        settings != nullptr && settings->schema().find(kSection, kKey) != nullptr && settings->getBool(kSection, kKey);
    shown_ = !on;  // so setShown changes the text either way
    setShown(on);
}

void FrameRateCounter::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // Counting starts afresh, so frames from before a hidden spell never mix into the first
    // reading.
    frames_ = 0;
    seconds_ = 0.0;
    if (Text* t = text.get()) {
        t->setEnabled(shown);
        if (shown) t->text = "-- FPS";
    }
}

void FrameRateCounter::onUpdate() {
    const auto* input = engine().service<InputModule>();
    if (input != nullptr && !toggleButton.empty() && input->getButtonDown(toggleButton)) {
        setShown(!shown_);
        auto* settings = engine().service<Settings>();
        if (settings != nullptr && settings->schema().find(kSection, kKey) != nullptr) {
            settings->set(kSection, kKey, shown_);
            if (!engine().options().headless) settings->saveOverride(kSection, kKey);
        }
    }
    if (!shown_) return;
    ++frames_;
    seconds_ += engine().time().unscaledDeltaTime();
    // The window ends on the first frame that reaches it: 31 frames in 0.51 s give 60.8, shown as
    // 61 FPS.
    if (seconds_ < kWindowSeconds) return;
    if (Text* t = text.get()) t->text = std::to_string(int(std::lround(frames_ / seconds_))) + " FPS";
    frames_ = 0;
    seconds_ = 0.0;
}

}  // namespace platform
