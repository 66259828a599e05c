/*
 * Declares the render section, reads it into a RenderSettings and turns a quality into shadow
 * numbers. It also picks a lower starting scale when the GL renderer string names a software
 * rasteriser. That choice is written into the settings, so it has to run before they are read for
 * the renderer to start with it.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/settings/settings.h"

namespace platform {
namespace {
constexpr const char* kSection = "render";
}

void declareRenderSettings(SettingsSchema& schema) {
    schema.addChoice(kSection, "quality", "medium", {"low", "medium", "high"});
    schema.addBool(kSection, "antialiasing", true);
    schema.addFloat(kSection, "resolutionScale", 1.0f, 0.5f, 1.0f);
}

RenderQuality renderQualityFromName(const std::string& name) {
    if (name == "low") return RenderQuality::Low;
    if (name == "high") return RenderQuality::High;
    // An unknown name gets the same quality as the schema's default.
    return RenderQuality::Medium;
}

RenderSettings readRenderSettings(const Settings* settings) {
    RenderSettings result;
    if (settings == nullptr || settings->schema().section(kSection) == nullptr) return result;
    result.quality = renderQualityFromName(settings->getString(kSection, "quality"));
    result.antialiasing = settings->getBool(kSection, "antialiasing");
    // The same bounds as the schema declares, so the result stays within 0.5 to 1 whatever the
    // settings return.
    result.resolutionScale = std::clamp(settings->getFloat(kSection, "resolutionScale"), 0.5f, 1.0f);
    return result;
}

bool isSoftwareRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (glRenderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

float firstRunResolutionScale(std::string_view glRenderer) { return isSoftwareRenderer(glRenderer) ? 0.75f : 1.0f; }

bool chooseFirstRunDetail(Settings& settings, std::string_view glRenderer) {
    if (settings.schema().find(kSection, "resolutionScale") == nullptr || settings.playerHas(kSection, "resolutionScale"))
        return false;
    const float scale = firstRunResolutionScale(glRenderer);
    // The scale is only ever lowered: 0.75 replaces a setting of 1.0 but leaves one of 0.5 alone.
    if (scale >= settings.getFloat(kSection, "resolutionScale")) return false;
    // A result that tests true counts as a refusal: nothing is saved, and the caller is told the
    // detail was not lowered.
    if (settings.set(kSection, "resolutionScale", scale)) return false;
    // Kept, so the next start is the same and the options page shows it; an unwritable file is
    // logged and this run draws at the chosen detail all the same.
    settings.saveOverride(kSection, "resolutionScale");
    return true;
}

int shadowMapSizeFor(RenderQuality quality) { return quality == RenderQuality::High ? 2048 : 1024; }

int shadowTapsFor(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return 1;
        case RenderQuality::Medium: return 4;
        case RenderQuality::High: return 8;
    }
    // Reached only by a value that is none of the enumerators; it gets Medium's count.
    return 4;
}

}  // namespace platform
