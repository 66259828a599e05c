// The built-in player in the main menu: START once the menu waits for the player, and, when the
// menu asks whether to spend a coin, YES (a run with three coins for the shop goes further).
#include "app/autoplay/autoplay_hand.h"
#include "app/autoplay/autoplay_panels.h"
#include "app/autoplay/autoplay_view.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"

namespace app {

namespace {

constexpr uint64_t kSearchEveryFrames = 15;

platform::Button* buttonOf(const platform::Ref<platform::Object>& node) {
    platform::Object* o = node.get();
    return o != nullptr ? o->getComponent<platform::Button>() : nullptr;
}

}  // namespace

bool AutoplayPanels::playMenu(const AutoplayView& view, AutoplayHand& hand, uint64_t frame) {
    if ((!menu_ || !pages_) && frame >= menuSearchAt_) {
        menuSearchAt_ = frame + kSearchEveryFrames;
        platform::Scene& scene = view.engine().scene();
        if (auto* menu = scene.findObjectOfType<frontend::MainMenuScript>())
            menu_ = platform::Ref<frontend::MainMenuScript>(menu);
        if (auto* pages = scene.findObjectOfType<frontend::MenuPages>()) pages_ = platform::Ref<frontend::MenuPages>(pages);
    }
    const frontend::MainMenuScript* menu = menu_.get();
    const frontend::MenuPages* pages = pages_.get();
    if (menu == nullptr || pages == nullptr || hand.busy() || menu->starting()) return true;
    switch (pages->top()) {
        case frontend::MenuPages::Page::Ask: tapWhenSettled(view, hand, buttonOf(pages->askYes), frame); break;
        case frontend::MenuPages::Page::Main:
            if (menu->idle()) tapWhenSettled(view, hand, buttonOf(pages->startButton), frame);
            break;
        default: break;  // the player never opens the other pages
    }
    return true;
}

}  // namespace app
