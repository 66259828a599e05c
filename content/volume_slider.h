#pragma once
// A slider of the options pages that sets one of the sound volumes ("audio.volume", the master,
// or "audio.effects"): it shows the setting when the page is built, applies every move at once
// through the sound service, and keeps the value in the player's settings file once the slider
// has rested for a moment (a drag writes the file once, not every frame), or when the page
// closes or goes.
#include <string>
#include <string_view>

#include "content/saved_when_rested.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Slider;
class UiNodes;
}  // namespace platform

namespace content {

class VolumeSlider : public platform::ComponentOf<VolumeSlider> {
public:
    // Scene settings: the slider (on this object or another) and the key in the "audio" section.
    platform::Ref<platform::Slider> slider;
    std::string key = "volume";

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    bool invokeMethod(std::string_view name) override;

    // The value changed by the slider and not yet in the player's file.
    bool unsaved() const { return saving_.unsaved(); }

private:
    void applyValue();
    void save();

    SavedWhenRested saving_;
};

// Puts the two volume rows of an options page to work: the slider "<rows>/Volume" sets the master
// volume and "<rows>/Effects" the effects.
void addVolumeSliders(const platform::UiNodes& page, std::string_view rows);

}  // namespace content
