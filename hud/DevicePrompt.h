#pragma once
// A prompt that names the device in hand: its own text on a touch screen ("Tap to carry on", as
// the layout has it), else the same words with the key or pad button that does it ("Press
// Return to carry on"), from the live bindings. While its button is up and takes presses, a key
// or pad player has it selected, so the named key (the interface's submit) presses it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace hud {

class DevicePrompt : public platform::ComponentOf<DevicePrompt> {
public:
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Button> button;         // optional: what the prompt's key presses
    std::string input = "AP1";                      // the named input the prompt names
    std::string touchText;                          // empty: the text's own, taken at the start
    std::string keysText = "Press {} to carry on";  // "{}" stands for the binding

    void onStart() override;
    void onUpdate() override;

private:
    bool started_ = false;
};

}  // namespace hud
