#pragma once
// A frame-rate counter on a text: "60 FPS", frames per second of real time over the last half
// second. It shows while the setting "ui.showFrameRate" is on; its button (a named input) turns
// it on and off and keeps the choice in the player's settings (windowed runs only: a headless
// run leaves the player's file alone).
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class Text;

class FrameRateCounter : public ComponentOf<FrameRateCounter> {
public:
    static constexpr double kWindowSeconds = 0.5;

    Ref<Text> text;
    std::string toggleButton;  // a named input; empty: no key

    void onStart() override;
    void onUpdate() override;

    bool shown() const { return shown_; }
    void setShown(bool shown);

private:
    bool shown_ = false;
    int frames_ = 0;
    double seconds_ = 0.0;
};

}  // namespace platform
