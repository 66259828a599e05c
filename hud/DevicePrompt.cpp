/*
 * Keeps a prompt's words matched to the last used device, and keeps its button selected while a
 * key or pad binding is named and the button can be pressed.
 */
#include "hud/DevicePrompt.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/device_bindings.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace hud {

void DevicePrompt::onStart() {
    // The text's own words have to be copied before onUpdate writes over them, which is why
    // updates wait for started_.
    if (touchText.empty()) {
        if (const platform::Text* t = text.get()) touchText = t->text;
    }
    started_ = true;
}

void DevicePrompt::onUpdate() {
    const auto* input_ = engine().service<platform::InputModule>();
    platform::Text* t = text.get();
    if (input_ == nullptr || t == nullptr || !started_) return;
    const platform::InputDevice device = input_->lastDevice();
    std::string wanted = touchText;
    // Empty for touch, and also when the lookup finds no label; either way touchText is shown and
    // the selection is left alone.
    const std::string binding =
        device == platform::InputDevice::Touch ? std::string() : platform::deviceBindingLabels(*input_, {input}, device);
    if (!binding.empty()) {
        wanted = keysText;
        if (const size_t at = wanted.find("{}"); at != std::string::npos) wanted.replace(at, 2, binding);
    }
    if (t->text != wanted) t->text = wanted;
    // The key presses the button through the interface's selection, as a pad's A would.
    platform::Button* b = button.get();
    auto* ui = engine().service<platform::UiModule>();
    if (b == nullptr || ui == nullptr || binding.empty()) return;
    // Selecting only when another object holds the selection avoids setting it again every frame.
    if (b->object().activeInHierarchy() && b->interactable && ui->selected() != &b->object()) ui->setSelected(&b->object());
}

}  // namespace hud
