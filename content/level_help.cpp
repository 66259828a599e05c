/*
 * Adds the help a player sees about the controls: key signs on the HUD buttons, a controls card,
 * device wording on the verdict's prompts and a frame rate counter. The signs go straight onto the
 * existing HUD, while the rest takes its words, and the card and counter their nodes, from the
 * "help" layout. Without that layout a level gets the signs alone. A second entry point builds the
 * same canvas for the counter and switches the card off.
 */
#include "content/level_help.h"

#include "content/level_hud.h"
#include "content/level_panels.h"
#include "content/ui_layouts.h"
#include "hud/ButtonKeySign.h"
#include "hud/ControlsCardScript.h"
#include "hud/DevicePrompt.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_rate_counter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/VerdictSystemScript.h"

namespace content {

using namespace platform;

namespace {

// Each HUD button's "Key" plate shows the binding of the input that presses it.
void signButtons(const LevelHud& hud) {
    const std::pair<Button*, const char*> buttons[] = {
        {hud.fireButton, "Fire"}, {hud.focusButton, "Focus"},     {hud.actionButton, "ActionMode"},
        {hud.grabButton, "Grab"}, {hud.executeButton, "Execute"},
    };
    for (const auto& [button, input] : buttons) {
        // Buttons and plates are both optional; a missing one just leaves that button without a
        // sign.
        if (button == nullptr) continue;
        Object* plate = findUiNode(button->object(), "Key");
        if (plate == nullptr) continue;
        // The component sits on the button, not on the plate it controls, and is told which input
        // to show.
        auto& sign = button->object().addComponent<hud::ButtonKeySign>();
        sign.input = input;
        sign.sign = plate;
        sign.plate = plate->getComponent<RectTransform>();
        if (Object* letters = findUiNode(*plate, "Letters")) sign.text = letters->getComponent<Text>();
    }
}

// Copies the card's words out of the layout and points the script at the nodes that display them.
// The keys and node paths here must match the layout's.
void fillCard(const UiLayout& layout, const UiNodes& nodes, hud::ControlsCardScript& card) {
    auto s = [&layout](const char* key) { return layout.string(key); };
    card.card = nodes.node("ControlsCard");
    card.labels = nodes.get<Text>("ControlsCard/Labels");
    card.controls = nodes.get<Text>("ControlsCard/Controls");
    card.hint = nodes.get<Text>("ControlsCard/Hint");
    card.touchHint = s("hint.touch");
    card.keysHint = s("hint.keys");
    card.padHint = s("hint.pad");
    card.notBound = s("notBound");
    // A window's player reads the card while the level waits; a headless run plays on.
    card.holdsTheLevel = !card.engine().options().headless;
    using Names = std::vector<std::string>;
    // Fields go by position: label, keyboard inputs, pad inputs, then set wording for keys, pad
    // and touch. The input lists can differ, as with sprint: two keys, one for each direction, but
    // a single stick press on the pad.
    card.rows = {
        {s("row.aim"), {"AimVertical", "AimHorizontal"}, Names{}, s("keys.aim"), s("pad.aim"), s("touch.aim"), {}},
        {s("row.fire"), {"Fire"}, {"Fire"}, s("keys.fire"), {}, s("touch.fire"), {}},
        {s("row.walk"),
         {"GestureWalkRight", "GestureWalkLeft"},
         {"GestureWalkRight", "GestureWalkLeft"},
         {},
         {},
         s("touch.walk"),
         {}},
        {s("row.sprint"), {"GestureSprintRight", "GestureSprintLeft"}, {"GestureSprint"}, {}, {}, s("touch.sprint"), {}},
        {s("row.stop"), {"GestureStop"}, {"GestureStop"}, {}, {}, s("touch.stop"), {}},
        {s("row.focus"), {"Focus"}, {"Focus"}, {}, {}, s("touch.focus"), {}},
        {s("row.pause"), {"Escape", "Submit"}, {"Submit", "Escape"}, {}, {}, s("touch.pause"), {}},
    };
}

// The first node of that name at or under `from`, depth first.
Object* findNamed(Object& from, const std::string& name) {
    if (from.name() == name) return &from;
    for (Object* child : from.children()) {
        if (Object* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

// The verdict's "Tap to ..." lines name the key or pad button for a player without a touch
// screen; the layout's own words stay for touch.
void namePrompts(const UiLayout& layout, const LevelPanels& panels) {
    const screens::VerdictSystemScript* verdict = panels.verdict;
    if (verdict == nullptr) return;
    // The text here is a key into the layout's strings, not the wording itself.
    struct Prompt {
        Object* button;
        const char* keysText;
    };
    Button* picture = verdict->UnlockedImageButton.get();
    const Prompt prompts[] = {
        {verdict->UnlockedItemPanel.get(), "prompt.seeIt"},
        {picture != nullptr ? &picture->object() : nullptr, "prompt.carryOn"},
    };
    for (const Prompt& p : prompts) {
        if (p.button == nullptr) continue;
        Object* hint = findNamed(*p.button, "Hint");
        if (hint == nullptr) continue;
        // Goes on the hint's own object, while the button it names is looked up on the prompt's
        // object.
        auto& prompt = hint->addComponent<hud::DevicePrompt>();
        prompt.text = hint->getComponent<Text>();
        prompt.button = p.button->getComponent<Button>();
        prompt.keysText = layout.string(p.keysText);
    }
}

// Both entry points build through here, so the counter is wired the same way in the menu and in a
// level.
UiNodes buildHelpCanvas(Scene& scene, const UiLayout& layout) {
    const UiNodes nodes = buildUiLayout(scene, layout);
    if (Object* counter = nodes.node("FrameRate")) {
        auto& rate = counter->addComponent<FrameRateCounter>();
        rate.text = counter->getComponent<Text>();
        // The input's name in the key bindings, which happens to equal the node's name; renaming
        // one doesn't require renaming the other.
        rate.toggleButton = "FrameRate";
    }
    return nodes;
}

}  // namespace

// The HUD and the panels must be built first, as this adds components to their objects. The signs
// come before the layout check because they need nothing from it, and the prompts are still named
// if the canvas has no root.
void buildLevelHelp(Scene& scene, const LevelHud& hud, const LevelPanels& panels) {
    signButtons(hud);
    const UiLayout* layout = gameLayout("help");
    if (layout == nullptr) return;
    const UiNodes nodes = buildHelpCanvas(scene, *layout);
    if (nodes.root() != nullptr) fillCard(*layout, nodes, nodes.root()->addComponent<hud::ControlsCardScript>());
    namePrompts(*layout, panels);
}

// Use this or buildLevelHelp for a scene, not both: each builds the whole help layout, so the
// scene would get two counters. No card script is added here.
void buildFrameRateCounter(Scene& scene) {
    const UiLayout* layout = gameLayout("help");
    if (layout == nullptr) return;
    const UiNodes nodes = buildHelpCanvas(scene, *layout);
    // The menu has no first-run card: the level shows it where the controls are used.
    if (Object* card = nodes.node("ControlsCard")) card->setActive(false);
}

}  // namespace content
