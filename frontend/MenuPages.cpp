/*
 * Derives the page on top anew each frame from the menu script and the active state of the page
 * objects, and makes selection and navigation agree with it. No current page is stored, so
 * whatever opens or closes a page or overlay is noticed at the next update. onUpdate() handles the
 * back button before it repairs the selection, so a page change made by the button is already
 * settled in the same frame.
 */
#include "frontend/MenuPages.h"

#include "frontend/ButtonAnimation.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"

namespace frontend {

namespace {

// An unset reference counts as not shown, which lets top() fall through to the next page.
bool shown(const platform::Ref<platform::Object>& ref) {
    const platform::Object* o = ref.get();
    return o != nullptr && o->activeInHierarchy();
}

// Climbs the parent chain, so an object counts as under itself. A null root matches nothing,
// because the loop ends before it would compare a null object.
bool isUnder(const platform::Object* object, const platform::Object* root) {
    for (const platform::Object* o = object; o != nullptr; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

// The main page's buttons stay where they are under an overlay; they leave the navigation while
// it shows, so keys and the pad cannot wander behind it.
void setNavigable(platform::Object& root, bool navigable) {
    for (platform::Button* b : root.getComponentsInChildren<platform::Button>()) b->navigable = navigable;
    for (platform::Toggle* t : root.getComponentsInChildren<platform::Toggle>()) t->navigable = navigable;
}

}  // namespace

// The order of the tests is the priority. An overlay can lie over a main page that is still
// active, so with both showing the answer is the overlay. Main is the fallback and is also the
// answer when no page is active; without a menu script only Options, Extras and Main can be told
// apart.
MenuPages::Page MenuPages::top() const {
    const MainMenuScript* menu = menuScript.get();
    if (menu != nullptr && menu->starting()) return Page::Leaving;
    if (menu != nullptr && shown(menu->MenuAskToSpendCoinBeforeStartingGame)) return Page::Ask;
    if (menu != nullptr && menu->showControlsImage) return Page::Controls;
    if (shown(optionsMenu)) return Page::Options;
    if (shown(extrasMenu)) return Page::Extras;
    return Page::Main;
}

platform::Object* MenuPages::pageRoot(Page page) const {
    const MainMenuScript* menu = menuScript.get();
    switch (page) {
        case Page::Main: return mainMenu.get();
        case Page::Options: return optionsMenu.get();
        case Page::Extras: return extrasMenu.get();
        case Page::Controls: return menu != nullptr ? menu->controlsImage.get() : nullptr;
        case Page::Ask: return menu != nullptr ? menu->MenuAskToSpendCoinBeforeStartingGame.get() : nullptr;
        case Page::Leaving: return nullptr;
    }
    return nullptr;
}

platform::Object* MenuPages::defaultSelection(Page page) const {
    switch (page) {
        case Page::Main: return startButton.get();
        case Page::Options: return firstOption.get();
        case Page::Extras: {
            const ButtonAnimation* switcher = extrasSwitcher.get();
            // With three entries, activeContent 2 gives the third one; 3, or the -1 that stands
            // for a missing switcher, falls back to firstExtra.
            const int shown = switcher != nullptr ? switcher->activeContent : -1;
            if (shown >= 0 && size_t(shown) < extrasEntries.size() && extrasEntries[size_t(shown)])
                return extrasEntries[size_t(shown)].get();
            return firstExtra.get();
        }
        case Page::Controls: return controlsClose.get();
        case Page::Ask: return askYes.get();
        case Page::Leaving: return nullptr;
    }
    return nullptr;
}

void MenuPages::select(platform::Object* object) {
    if (auto* ui = engine().service<platform::UiModule>()) ui->setSelected(object);
}

void MenuPages::onStart() { select(startButton.get()); }

void MenuPages::onUpdate() {
    platform::InputModule* input = engine().service<platform::InputModule>();
    const MainMenuScript* menu = menuScript.get();
    // Only the back button waits for the menu to be idle; the selection is kept in order on every
    // update. A missing menu script counts as ready.
    const bool ready = menu == nullptr || menu->idle();
    if (ready && input != nullptr && (input->getButtonDown("BP1") || input->getButtonDown("Cancel"))) back();
    keepSelectionOnTop();
}

void MenuPages::keepSelectionOnTop() {
    const Page page = top();
    // Written every frame, so the buttons return to the navigation once the overlay is gone
    // without the closing code having to see to it. It also overrides a navigable value set on
    // them elsewhere.
    if (platform::Object* main = mainMenu.get()) setNavigable(*main, page == Page::Main);
    auto* ui = engine().service<platform::UiModule>();
    if (ui == nullptr) return;
    if (page == Page::Leaving) {
        ui->setSelected(nullptr);
        return;
    }
    // A pointer that presses nothing clears the selection; keys and the pad get it back at the
    // page's first button, and a selection left behind an overlay moves onto it.
    platform::Object* current = ui->selected();
    platform::Object* root = pageRoot(page);
    // A selection is kept only if it is active and inside the page on top; a null root from
    // pageRoot() therefore keeps none.
    if (current != nullptr && current->activeInHierarchy() && isUnder(current, root)) return;
    if (current == nullptr && page == Page::Main) {
        // Nothing selected on the main page: the navigation picks the first button itself.
        return;
    }
    // For example, when the ask panel opens over a selected start button, the button is not under
    // the panel, so askYes takes over.
    select(defaultSelection(page));
}

void MenuPages::showOptions() {
    // Meant to be called from the main page, the only one switched off here.
    if (platform::Object* main = mainMenu.get()) main->setActive(false);
    if (platform::Object* page = optionsMenu.get()) page->setActive(true);
    select(firstOption.get());
}

void MenuPages::showExtras() {
    if (platform::Object* main = mainMenu.get()) main->setActive(false);
    if (platform::Object* page = extrasMenu.get()) page->setActive(true);
    // Takes firstExtra whichever sub-page is shown. If that entry is inactive, the next
    // keepSelectionOnTop() asks defaultSelection() for a better one.
    select(firstExtra.get());
}

void MenuPages::showMain(platform::Object* selectAfter) {
    // Both pages are switched off, so the caller need not know which was open.
    if (platform::Object* page = optionsMenu.get()) page->setActive(false);
    if (platform::Object* page = extrasMenu.get()) page->setActive(false);
    if (platform::Object* main = mainMenu.get()) main->setActive(true);
    if (MainMenuScript* menu = menuScript.get()) menu->highscoreVisible();
    select(selectAfter != nullptr ? selectAfter : startButton.get());
}

void MenuPages::back() {
    MainMenuScript* menu = menuScript.get();
    // top() is read once, so one press leaves one layer at most.
    switch (top()) {
        case Page::Ask:
            // Backing out of the question starts nothing and spends nothing.
            if (menu != nullptr) {
                if (platform::Object* panel = menu->MenuAskToSpendCoinBeforeStartingGame.get()) panel->setActive(false);
            }
            select(startButton.get());
            break;
        case Page::Controls:
            // top() reads this overlay from the script's showControlsImage, so the press goes to
            // the script instead of hiding an object here.
            if (menu != nullptr) menu->controlimagebuttonpress();
            select(controlsButton.get());
            break;
        case Page::Options: showMain(optionsButton.get()); break;
        case Page::Extras: showMain(extrasButton.get()); break;
        case Page::Main:
        case Page::Leaving: break;
    }
}

}  // namespace frontend
