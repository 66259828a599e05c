#pragma once
// The drawn-frame benchmarks draw at the quality the environment asks for, so each level can be
// measured by the same executable:
//   OSTREL_RENDER_QUALITY=low|medium|high   OSTREL_RENDER_AA=0|1   OSTREL_RENDER_SCALE=0.5..1
#include <cstdlib>
#include <string>

#include "platform/render/render_settings.h"

namespace test_support {

inline platform::RenderSettings renderSettingsFromEnvironment() {
    platform::RenderSettings settings;
    if (const char* quality = std::getenv("OSTREL_RENDER_QUALITY")) settings.quality = platform::renderQualityFromName(quality);
    if (const char* aa = std::getenv("OSTREL_RENDER_AA")) settings.antialiasing = std::string(aa) != "0";
    if (const char* scale = std::getenv("OSTREL_RENDER_SCALE")) settings.resolutionScale = float(std::atof(scale));
    return settings;
}

}  // namespace test_support
