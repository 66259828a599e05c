#pragma once
// The behaviour every menu button shares: its label flickers while it is the selection (the
// pointer over it selects it), it flashes when clicked, and it becomes usable once the splash
// has ended. A button marked `Start` starts a run and one marked `Exit` quits; the one marked
// `Extras` switches the extras page's sub-pages by the name of the selected entry ("Art",
// "Community", "Update", "Design", "Log") and scrolls the shown one by the "RASVP1" axis. The
// back button ("BP1") leaves the options or extras page for the main page.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

namespace frontend {

class MainMenuScript;

class ButtonAnimation : public platform::ComponentOf<ButtonAnimation> {
public:
    static constexpr float kGrey = 167.0f / 255.0f;
    static constexpr int kFlashFrames = 30;
    static constexpr float kFlashStep = 0.066f;
    static constexpr float kScrollScale = 0.1f;
    // A stick or key on the scroll axis moves the page once it is past this share of its travel.
    static constexpr float kScrollDeadZone = 0.1f;

    // Which menu entry this button is.
    bool Start = false;
    bool Controls = false;
    bool Options = false;
    bool Extras = false;
    bool Exit = false;

    platform::Ref<platform::Object> mainMenu;
    platform::Ref<platform::Object> optionsMenu;
    platform::Ref<platform::Object> extrasMenu;
    platform::Ref<platform::Object> optionsButton;
    platform::Ref<platform::Object> extrasButton;
    std::vector<platform::Ref<platform::Object>> extrasContents;  // "Art", "Community", "Update", "Design", "Log"
    int activeContent = 0;
    float scrollValue = 0.0f;

    platform::Ref<platform::Text> txt;
    float colortxt = kGrey;
    float flicker = 0.0f;
    bool flikr = false;
    platform::Ref<MainMenuScript> menuScript;

    void onPointerEnter() override;
    void onPointerExit() override;
    void onUpdate() override;

    // The button's click: the flash, then a run for Start, quitting for Exit.
    void clicked();
    platform::Sequence flash();

    // The extras sub-page an entry's name picks, or -1 for any other name.
    static int contentIndex(std::string_view name);
    bool flashing() const { return flashing_; }

private:
    bool isSelected() const;
    void setLabel(float alpha);
    void switchExtras();
    void backToMain();

    bool flashing_ = false;
    platform::SequenceId flashId_{};
};

}  // namespace frontend
