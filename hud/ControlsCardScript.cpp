/*
 * Shows a card of controls if its setting is on, and refills it every frame until a press
 * dismisses it. onStart decides whether the card is up; from then on the card object's own active
 * state is the record, read through showing() by both update passes. dismiss() hides the card and
 * turns the setting off, saving that only when the run is not headless.
 */
#include "hud/ControlsCardScript.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/settings/settings.h"
#include "platform/ui/text.h"

namespace hud {

namespace {

void setText(const platform::Ref<platform::Text>& ref, const std::string& value) {
    if (platform::Text* text = ref.get(); text != nullptr && text->text != value) text->text = value;
}

}  // namespace

void ControlsCardScript::onStart() {
    const auto* settings = engine().service<platform::Settings>();
    // The schema is asked first, so a setting it does not list counts as off and is never read.
    const bool wanted =
        settings != nullptr && settings->schema().find(kSection, kSetting) != nullptr && settings->getBool(kSection, kSetting);
    if (platform::Object* c = card.get()) c->setActive(wanted);
    if (wanted) fill();
}

bool ControlsCardScript::showing() const {
    const platform::Object* c = card.get();
    return c != nullptr && c->activeSelf();
}

void ControlsCardScript::dismiss() {
    if (platform::Object* c = card.get()) c->setActive(false);
    auto* settings = engine().service<platform::Settings>();
    if (settings == nullptr || settings->schema().find(kSection, kSetting) == nullptr) return;
    settings->set(kSection, kSetting, false);
    if (!engine().options().headless) settings->saveOverride(kSection, kSetting);
}

void ControlsCardScript::onUpdate() {
    if (!showing()) return;
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    // The time is tested before this frame's is added: with 0.1 second frames the counts seen are
    // 0, 0.1, 0.2 and 0.3, so the fourth update is the first to accept a press.
    if (input->anyPress() && shownFor_ >= kIgnorePressesSeconds) {
        dismiss();
        return;
    }
    // Unscaled, because the card itself slows scaled time to a millionth, at which 0.25 seconds
    // would take about 250,000.
    shownFor_ += engine().time().unscaledDeltaTime();
    fill();
}

void ControlsCardScript::onLateUpdate() {
    // After every update, the director's time step included: the next frame's clocks stand still.
    if (holdsTheLevel && showing()) engine().time().setTimeScale(kHeldTimeScale);
}

void ControlsCardScript::fill() {
    const auto* input = engine().service<platform::InputModule>();
    if (input == nullptr) return;
    const platform::InputDevice device = input->lastDevice();
    std::string left;
    std::string right;
    for (const match::ControlsRow& row : rows) {
        // Both columns get one line break per row, which keeps each label level with its control.
        left += row.label + "\n";
        right += match::controlsCell(*input, row, device, notBound) + "\n";
    }
    setText(labels, left);
    setText(controls, right);
    setText(hint, device == platform::InputDevice::Touch ? touchHint : device == platform::InputDevice::Pad ? padHint : keysHint);
}

}  // namespace hud
