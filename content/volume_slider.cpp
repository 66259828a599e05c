#include "content/volume_slider.h"

#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/slider.h"

namespace content {
namespace {

constexpr const char* kSection = "audio";
constexpr std::string_view kChanged = "OnVolumeChanged";

}  // namespace

void VolumeSlider::onStart() {
    platform::Slider* widget = slider.get();
    const platform::Settings* settings = engine().service<platform::Settings>();
    if (widget == nullptr || settings == nullptr) return;
    // The slider shows the setting without calling its handlers: showing is not a change.
    widget->minValue = 0.0f;
    widget->maxValue = 1.0f;
    widget->setValueWithoutNotify(settings->getFloat(kSection, key));
    widget->refreshVisuals();
    widget->onValueChanged.add(*this, std::string(kChanged));
}

bool VolumeSlider::invokeMethod(std::string_view name) {
    if (name != kChanged) return false;
    applyValue();
    return true;
}

void VolumeSlider::applyValue() {
    const platform::Slider* widget = slider.get();
    platform::Settings* settings = engine().service<platform::Settings>();
    if (widget == nullptr || settings == nullptr) return;
    if (settings->set(kSection, key, widget->value())) return;  // the complaint is logged
    if (auto* audio = engine().service<platform::AudioModule>()) audio->applyVolumeSettings();
    saving_.changed(time().realTime());
}

void VolumeSlider::onUpdate() {
    if (saving_.rested(time().realTime())) save();
}

// A page closed before its rows rested (the pause menu shut at once) writes the change now:
// a hidden row is not updated, so its rest would not end until the page came back.
void VolumeSlider::onDisable() {
    if (saving_.take()) save();
}

void VolumeSlider::onDestroy() {
    if (saving_.take()) save();
}

void VolumeSlider::save() {
    if (platform::Settings* settings = engine().service<platform::Settings>()) settings->saveOverride(kSection, key);
}

void addVolumeSliders(const platform::UiNodes& page, std::string_view rows) {
    const std::pair<const char*, const char*> sliders[] = {{"/Volume", "volume"}, {"/Effects", "effects"}};
    for (const auto& [path, key] : sliders) {
        platform::Slider* widget = page.get<platform::Slider>(std::string(rows) + path);
        if (widget == nullptr) continue;  // the layout's fault is logged
        VolumeSlider& volume = widget->object().addComponent<VolumeSlider>();
        volume.slider = platform::Ref<platform::Slider>(widget);
        volume.key = key;
    }
}

}  // namespace content
