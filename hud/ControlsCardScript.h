#pragma once
// The controls card a first run opens with: the few controls a new player needs, for the device
// in hand (touch, keys and mouse, or pad), from the live bindings. Any press puts it away, and
// the setting "help.controlsCard" is turned off (kept in the player's settings by windowed
// runs), so it is not shown again until the player turns the setting back on. While it is up in
// a window the level holds still (the time scale the pause menu uses, set after every update), so
// nobody is shot while reading; a headless run, with nobody reading, plays on under it. It takes
// no touches: the press that puts it away also plays.
#include <string>
#include <vector>

#include "match/ControlsPanelScript.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

namespace hud {

class ControlsCardScript : public platform::ComponentOf<ControlsCardScript> {
public:
    static constexpr const char* kSection = "help";
    static constexpr const char* kSetting = "controlsCard";
    // A press this soon after the card appears is one left over from the menu.
    static constexpr double kIgnorePressesSeconds = 0.25;
    static constexpr float kHeldTimeScale = 0.000001f;

    platform::Ref<platform::Object> card;
    platform::Ref<platform::Text> labels;
    platform::Ref<platform::Text> controls;
    platform::Ref<platform::Text> hint;
    std::vector<match::ControlsRow> rows;
    std::string touchHint = "Tap anywhere to play";
    std::string keysHint = "Press any key to play";
    std::string padHint = "Press any button to play";
    std::string notBound = "-";
    bool holdsTheLevel = true;  // the builder leaves it off in headless runs

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    bool showing() const;
    void dismiss();

private:
    void fill();
    double shownFor_ = 0.0;
};

}  // namespace hud
