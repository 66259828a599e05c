#pragma once
// The picture rows of the options pages, the main menu's and the pause menu's: the quality
// ("render.quality": low, medium, high, a slider of three steps), the edge smoothing
// ("render.antialiasing", a switch) and the detail ("render.resolutionScale", 50 to 100 % of the
// screen, a slider). Each row shows the setting when the page is first shown, and every change is
// applied at once to the renderer (the next frame is drawn so) and kept in the player's settings
// file once the rows have rested for a moment (a drag writes the file once), or when the page
// closes or goes. Without a renderer (headless runs) the settings are still changed and kept.
#include <string>

#include "content/saved_when_rested.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Slider;
class Text;
class Toggle;
class UiNodes;
struct UiLayout;
}  // namespace platform

namespace content {

class RenderOptions : public platform::ComponentOf<RenderOptions> {
public:
    // Scene settings: the rows' widgets and the texts that name their values.
    platform::Ref<platform::Slider> quality;
    platform::Ref<platform::Text> qualityValue;
    platform::Ref<platform::Toggle> antialiasing;
    platform::Ref<platform::Slider> resolution;
    platform::Ref<platform::Text> resolutionValue;
    // The value texts: "LOW", "MEDIUM", "HIGH", and the detail's with "{percent}" in it.
    std::string qualityNames[3] = {"LOW", "MEDIUM", "HIGH"};
    std::string detailText = "{percent}%";

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    bool invokeMethod(std::string_view name) override;

    // Changed and not yet in the player's file.
    bool unsaved() const { return saving_.unsaved(); }

private:
    void showValues();
    void apply();
    void save();

    SavedWhenRested saving_;
};

// Puts the picture rows under `rows` ("<rows>/Quality", "EdgeSmoothing", "Resolution") to work,
// their value texts named by the layout's strings "quality.0".."quality.2" and "detail".
void addRenderOptions(const platform::UiNodes& page, std::string_view rows, const platform::UiLayout& layout);

}  // namespace content
