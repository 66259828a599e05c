#pragma once
// How much the renderer spends on a frame: the "render" section of the settings.
//   quality          "low", "medium" or "high" (see RenderQuality)
//   antialiasing     smooths the edges after the scene is drawn (a pass over the picture)
//   resolutionScale  the scene is drawn at this fraction of the screen and stretched to it; the
//                    interface is drawn at the full size
#include <string>
#include <string_view>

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

// A renderer without a GPU behind it: Mesa's llvmpipe or softpipe, SwiftShader (by the GL's
// renderer string). Every pixel of the scene is shaded by the processor there.
bool isSoftwareRenderer(std::string_view glRenderer);
// The detail a first run starts with on a renderer: 75 % of the screen on a software one (the
// scene costs about half as much to shade; the interface stays sharp), all of it elsewhere.
float firstRunResolutionScale(std::string_view glRenderer);
// On a first run (no "resolutionScale" of the player's own) sets the detail for this renderer
// and, when it is below 100 %, keeps it in the player's file, where the options page shows it
// and the player may change it. True when it lowered the detail.
bool chooseFirstRunDetail(Settings& settings, std::string_view glRenderer);

// What a quality asks of the shadows.
int shadowMapSizeFor(RenderQuality quality);
int shadowTapsFor(RenderQuality quality);
RenderQuality renderQualityFromName(const std::string& name);

}  // namespace platform
