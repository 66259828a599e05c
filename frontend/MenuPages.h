#pragma once
// The main menu's pages and who holds the selection: the main page, the options and extras
// pages, and the two overlays (the controls picture and the ask panel). The page on top owns the
// selection, so keys and a pad always move within what the player sees; the back button ("BP1",
// or "Cancel") leaves an overlay or a page for the main page and selects the button that led
// there.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Object;
}

namespace frontend {

class MainMenuScript;
class ButtonAnimation;

class MenuPages : public platform::ComponentOf<MenuPages> {
public:
    enum class Page { Main, Options, Extras, Controls, Ask, Leaving };

    platform::Ref<MainMenuScript> menuScript;
    platform::Ref<platform::Object> mainMenu;
    platform::Ref<platform::Object> optionsMenu;
    platform::Ref<platform::Object> extrasMenu;
    // The main page's buttons that lead somewhere, selected again on the way back.
    platform::Ref<platform::Object> startButton;
    platform::Ref<platform::Object> optionsButton;
    platform::Ref<platform::Object> controlsButton;
    platform::Ref<platform::Object> extrasButton;
    // What each page selects when it opens.
    platform::Ref<platform::Object> firstOption;
    platform::Ref<platform::Object> firstExtra;
    platform::Ref<platform::Object> controlsClose;
    platform::Ref<platform::Object> askYes;
    // The extras page's entries in the order of its sub-pages, and the button that switches
    // them: a selection lost on that page returns to the entry of the sub-page shown, so a click
    // beside the controls does not turn the page.
    std::vector<platform::Ref<platform::Object>> extrasEntries;
    platform::Ref<ButtonAnimation> extrasSwitcher;

    void onStart() override;
    void onUpdate() override;

    void showOptions();
    void showExtras();
    // Back to the main page, selecting `select` (the start button when null).
    void showMain(platform::Object* select);
    // The back button's meaning on the page on top.
    void back();

    Page top() const;

private:
    platform::Object* pageRoot(Page page) const;
    platform::Object* defaultSelection(Page page) const;
    void select(platform::Object* object);
    void keepSelectionOnTop();
};

}  // namespace frontend
