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
    return RenderQuality::Medium;
}

RenderSettings readRenderSettings(const Settings* settings) {
    RenderSettings result;
    if (settings == nullptr || settings->schema().section(kSection) == nullptr) return result;
    result.quality = renderQualityFromName(settings->getString(kSection, "quality"));
    result.antialiasing = settings->getBool(kSection, "antialiasing");
    result.resolutionScale = std::clamp(settings->getFloat(kSection, "resolutionScale"), 0.5f, 1.0f);
    return result;
}

int shadowMapSizeFor(RenderQuality quality) { return quality == RenderQuality::High ? 2048 : 1024; }

int shadowTapsFor(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return 1;
        case RenderQuality::Medium: return 4;
        case RenderQuality::High: return 8;
    }
    return 4;
}

}  // namespace platform
