#pragma once
// How much the renderer spends on a frame: the "render" section of the settings.
//   quality          "low", "medium" or "high" (see RenderQuality)
//   antialiasing     smooths the edges after the scene is drawn (a pass over the picture)
//   resolutionScale  the scene is drawn at this fraction of the screen and stretched to it; the
//                    interface is drawn at the full size
#include <string>

namespace platform {

class Settings;
class SettingsSchema;

// low:    shadows of one filtered lookup (2 x 2 texels) in a 1024-texel map; no rim light
// medium: shadows softened over 4 lookups (4 x 4 texels) in a 1024-texel map; edges (when
//         smoothed) blended with their nearest neighbours along the edge
// high:   shadows softened over 8 lookups in a 2048-texel map; edges blended over a longer reach
// docs/rendering.md gives what each costs.
enum class RenderQuality { Low, Medium, High };

struct RenderSettings {
    RenderQuality quality = RenderQuality::Medium;
    bool antialiasing = true;
    float resolutionScale = 1.0f;  // 0.5 .. 1
};

void declareRenderSettings(SettingsSchema& schema);
// The section's values; the defaults when the settings lack the section (or there are none).
RenderSettings readRenderSettings(const Settings* settings);

// What a quality asks of the shadows.
int shadowMapSizeFor(RenderQuality quality);
int shadowTapsFor(RenderQuality quality);
RenderQuality renderQualityFromName(const std::string& name);

}  // namespace platform
