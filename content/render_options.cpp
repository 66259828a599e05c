/*
 * Ties a page's quality, edge smoothing and resolution rows to the "render" settings.
 * `addRenderOptions` finds the widgets and hands them to a `RenderOptions` component, whose
 * `onStart` shows the current settings and then subscribes to changes. A change comes back by name
 * through `invokeMethod` to `apply`, which updates the settings and the renderer at once. Writing
 * the overrides waits until the rows have rested, or until the component is disabled or destroyed.
 */
#include "content/render_options.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/layout_file.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace content {
namespace {

constexpr const char* kSection = "render";
// The rows subscribe under this name and `invokeMethod` compares against it, so both sides must
// keep using the same constant.
constexpr std::string_view kChanged = "OnRenderOptionChanged";
// Indexed by the quality slider's position, so the order must match `qualityIndex` and
// `qualityNames`.
const char* const kQualityKeys[3] = {"low", "medium", "high"};

int qualityIndex(platform::RenderQuality quality) {
    switch (quality) {
        case platform::RenderQuality::Low: return 0;
        case platform::RenderQuality::Medium: return 1;
        case platform::RenderQuality::High: return 2;
    }
    // A value outside the enum shows as medium.
    return 1;
}

}  // namespace

void RenderOptions::onStart() {
    const platform::Settings* settings = engine().service<platform::Settings>();
    // Without settings the rows are left unsubscribed, so moving them changes nothing.
    if (settings == nullptr) return;
    const platform::RenderSettings now = platform::readRenderSettings(settings);
    // The rows show the settings without calling their handlers: showing is not a change.
    if (platform::Slider* widget = quality.get()) {
        widget->minValue = 0.0f;
        widget->maxValue = 2.0f;
        widget->wholeNumbers = true;
        widget->setValueWithoutNotify(float(qualityIndex(now.quality)));
        widget->refreshVisuals();
        widget->onValueChanged.add(*this, std::string(kChanged));
    }
    if (platform::Toggle* widget = antialiasing.get()) {
        widget->setIsOnWithoutNotify(now.antialiasing);
        widget->refreshVisuals();
        widget->onValueChanged.add(*this, std::string(kChanged));
    }
    if (platform::Slider* widget = resolution.get()) {
        // The scale runs continuously from half to full, which `showValues` writes as 50 to 100
        // percent.
        widget->minValue = 0.5f;
        widget->maxValue = 1.0f;
        widget->wholeNumbers = false;
        widget->setValueWithoutNotify(now.resolutionScale);
        widget->refreshVisuals();
        widget->onValueChanged.add(*this, std::string(kChanged));
    }
    showValues();
}

bool RenderOptions::invokeMethod(std::string_view name) {
    // False tells the caller that the name is not handled here.
    if (name != kChanged) return false;
    apply();
    return true;
}

void RenderOptions::showValues() {
    // Rounding and clamping keep the index within the three names whatever the slider holds.
    if (const platform::Slider* widget = quality.get(); widget != nullptr && qualityValue.get() != nullptr)
        qualityValue->text = qualityNames[std::clamp(int(std::lround(widget->value())), 0, 2)];
    if (const platform::Slider* widget = resolution.get(); widget != nullptr && resolutionValue.get() != nullptr) {
        // Works on a copy, so `detailText` keeps its placeholder for the next change. A scale of
        // 0.75 puts "75" in place of the nine characters of "{percent}"; a text without the
        // placeholder is shown as it is.
        std::string text = detailText;
        const std::string percent = std::to_string(int(std::lround(widget->value() * 100.0f)));
        if (size_t at = text.find("{percent}"); at != std::string::npos) text.replace(at, 9, percent);
        resolutionValue->text = text;
    }
}

// Runs for a change in any row and writes all the rows present, since the handler's name does not
// say which one moved.
void RenderOptions::apply() {
    platform::Settings* settings = engine().service<platform::Settings>();
    if (settings == nullptr) return;
    // A refused value is logged by the settings and changes nothing.
    if (const platform::Slider* widget = quality.get())
        settings->set(kSection, "quality", std::string(kQualityKeys[std::clamp(int(std::lround(widget->value())), 0, 2)]));
    if (const platform::Toggle* widget = antialiasing.get()) settings->set(kSection, "antialiasing", widget->isOn());
    if (const platform::Slider* widget = resolution.get()) settings->set(kSection, "resolutionScale", widget->value());
    // The renderer gets what the settings now hold, read back after the writes, rather than the
    // widgets' own values, so a refused value does not reach it.
    if (auto* renderer = engine().service<platform::Renderer>())
        renderer->applyRenderSettings(platform::readRenderSettings(settings));
    showValues();
    // Notes the time of the change; `onUpdate` must ask `rested` with the same clock. Dragging a
    // slider thus need not write the file at every step.
    saving_.changed(time().realTime());
}

void RenderOptions::onUpdate() {
    if (saving_.rested(time().realTime())) save();
}

// A page closed before its rows rested (the pause menu shut at once) writes the change now:
// a hidden row is not updated, so its rest would not end until the page came back.
void RenderOptions::onDisable() {
    if (saving_.take()) save();
}

void RenderOptions::onDestroy() {
    // Covers a component destroyed while a change still waits to be written.
    if (saving_.take()) save();
}

void RenderOptions::save() {
    platform::Settings* settings = engine().service<platform::Settings>();
    if (settings == nullptr) return;
    // A file that cannot be written is logged by the settings; the change holds for this run.
    for (const char* key : {"quality", "antialiasing", "resolutionScale"}) settings->saveOverride(kSection, key);
}

void addRenderOptions(const platform::UiNodes& page, std::string_view rows, const platform::UiLayout& layout) {
    const std::string at(rows);
    platform::Slider* qualitySlider = page.get<platform::Slider>(at + "/Quality");
    if (qualitySlider == nullptr) return;  // the layout's fault is logged
    // The component sits on the quality row's own object, so that row is required while the others
    // may be missing: their references stay empty and are checked at each use. The references must
    // be filled before `onStart` runs, as it wires up only the rows it finds.
    RenderOptions& options = qualitySlider->object().addComponent<RenderOptions>();
    options.quality = platform::Ref<platform::Slider>(qualitySlider);
    if (auto* text = page.get<platform::Text>(at + "/Quality/Value")) options.qualityValue = platform::Ref<platform::Text>(text);
    if (auto* toggle = page.get<platform::Toggle>(at + "/EdgeSmoothing"))
        options.antialiasing = platform::Ref<platform::Toggle>(toggle);
    if (auto* slider = page.get<platform::Slider>(at + "/Resolution"))
        options.resolution = platform::Ref<platform::Slider>(slider);
    if (auto* text = page.get<platform::Text>(at + "/Resolution/Value"))
        options.resolutionValue = platform::Ref<platform::Text>(text);
    for (int i = 0; i < 3; ++i) {
        // The layout's strings "quality.0" to "quality.2" name low, medium and high; one that is
        // absent leaves the name already in the component.
        if (layout.strings.count("quality." + std::to_string(i)) != 0)
            options.qualityNames[i] = layout.string("quality." + std::to_string(i));
    }
    if (layout.strings.count("detail") != 0) options.detailText = layout.string("detail");
}

}  // namespace content
