/*
 * Builds the pause button, the menu page and its options and controls pages from one layout, and
 * wires them to the match director. The pages and toggles are stored on the director, and the
 * listeners fetch the pages back from it when a button is pressed. Opening a page activates it and
 * moves the selection onto it; its Back button hides it, activates the menu page and calls the
 * director's resumeSelect. At the end the options page receives its volume sliders and picture
 * options, and the controls page a script filled with its rows.
 */
#include "content/level_pause_menu.h"

#include "content/render_options.h"
#include "content/ui_layouts.h"
#include "content/volume_slider.h"
#include "match/ControlsPanelScript.h"
#include "match/MasterScript.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"

namespace content {

using namespace platform;

namespace {

// A click reaches the director through a handle, so a press after it is gone is safe.
template <typename Call>
void onClick(Button* button, const Ref<match::MasterScript>& master, Call call) {
    // A button the layout lacks is skipped, so callers pass their lookups unchecked. The call is
    // copied into the listener, so any pointer it captures has to stay valid for as long as the
    // button can be pressed.
    if (button == nullptr) return;
    button->onClick.add([master, call] {
        if (match::MasterScript* m = master.get()) call(*m);
    });
}

// Does nothing when the engine has no UI module or the object is null, so a node the layout lacks
// can be passed in as it is.
void select(Engine& engine, Object* object) {
    if (auto* ui = engine.service<UiModule>(); ui != nullptr && object != nullptr) ui->setSelected(object);
}

// Words come from the layout, input names are written here. Keys and pad have separate lists
// because they can differ: sprinting right adds "GestureSprint" for the pad only. Aim lists no pad
// input and fullscreen no input at all, so "pad.aim" and "keys.fullscreen" supply text instead.
// Where one touch text serves two rows, as for walking right and left, the first row carries it
// and the second leaves it empty.
void fillControlsRows(const UiLayout& layout, match::ControlsPanelScript& page) {
    auto s = [&layout](const char* key) { return layout.string(key); };
    page.touchHeading = s("heading.touch");
    page.bindingsHeading = s("heading.bindings");
    page.keysColumn = s("column.keys");
    page.padColumn = s("column.pad");
    page.notBound = s("notBound");
    using Names = std::vector<std::string>;
    // Label, key inputs, pad inputs, what follows the keys, what follows the pad, the touch row.
    page.rows = {
        {s("row.aim"), {"AimVertical", "AimHorizontal"}, {}, s("keys.aim"), s("pad.aim"), s("touch.aim"), {}},
        {s("row.fire"), {"Fire"}, {"Fire"}, s("keys.fire"), {}, s("touch.fire"), {}},
        {s("row.walkRight"), {"GestureWalkRight"}, {"GestureWalkRight"}, {}, {}, s("touch.walk"), s("touch.label.walk")},
        {s("row.walkLeft"), {"GestureWalkLeft"}, {"GestureWalkLeft"}, {}, {}, {}, {}},
        {s("row.sprintRight"),
         {"GestureSprintRight"},
         {"GestureSprintRight", "GestureSprint"},
         {},
         {},
         s("touch.sprint"),
         s("touch.label.sprint")},
        {s("row.sprintLeft"), {"GestureSprintLeft"}, {"GestureSprintLeft", "GestureSprint"}, {}, {}, {}, {}},
        {s("row.stop"), {"GestureStop"}, {"GestureStop"}, {}, {}, s("touch.stop"), {}},
        {s("row.swipeUp"), {"GestureFocus"}, {"GestureFocus"}, {}, {}, s("touch.swipeUp"), {}},
        {s("row.focus"), {"Focus"}, {"Focus"}, {}, {}, s("touch.buttons"), s("touch.label.buttons")},
        {s("row.action"), {"ActionMode"}, {"ActionMode"}, {}, {}, {}, {}},
        {s("row.grab"), {"Grab"}, {"Grab"}, {}, {}, {}, {}},
        {s("row.execute"), {"Execute"}, {"Execute"}, {}, {}, {}, {}},
        {s("row.slow"), {"Ctrl"}, {"Ctrl"}, {}, {}, {}, {}},
        {s("row.sprintToggle"), {"RSCP1"}, {"RSCP1"}, {}, {}, {}, {}},
        {s("row.pause"), {"Submit", "Escape"}, {"Submit", "Escape"}, {}, {}, s("touch.pause"), {}},
        {s("row.select"), {"AP1"}, {"AP1"}, {}, {}, s("touch.menus"), {}},
        {s("row.back"), {"BP1"}, {"BP1"}, {}, {}, {}, {}},
        {s("row.frameRate"), {"FrameRate"}, {"FrameRate"}, {}, {}, {}, {}},
        {s("row.screenshot"), {"Screenshot"}, {"Screenshot"}, {}, {}, {}, {}},
        {s("row.fullscreen"), Names{}, Names{}, s("keys.fullscreen"), {}, {}, {}},
    };
}

}  // namespace

void buildPauseMenu(Scene& scene, match::MasterScript& master) {
    const UiLayout* layout = gameLayout("pause");
    // With no layout the director's fields are left as they were and no listener is added.
    if (layout == nullptr) return;
    const UiNodes nodes = buildUiLayout(scene, *layout);
    const Ref<match::MasterScript> director(&master);
    // The Options and Controls listeners capture this plain pointer, so the engine has to outlive
    // those buttons.
    Engine* engine = &scene.engine();

    master.gameMenu = nodes.node("GameMenu");
    master.optionsMenu = nodes.node("OptionsMenu");
    master.controlsPanel = nodes.node("ControlsPanel");
    master.resume = nodes.get<Button>("GameMenu/Card/Buttons/Resume");

    onClick(nodes.get<Button>("PauseButton"), director, [](match::MasterScript& m) { m.EnableGameMenuThroughtouchButton(); });
    onClick(master.resume.get(), director, [](match::MasterScript& m) { m.DisableMenu(); });
    const UiNodes menu = nodes.under("GameMenu/Card/Buttons");
    const UiNodes options = nodes.under("OptionsMenu/Card");
    const UiNodes controls = nodes.under("ControlsPanel/Card");
    // These two nodes take the selection when their pages open. They are looked up once and
    // captured as plain pointers, so they have to live as long as the menu's buttons.
    Object* firstSwitch = options.node("Switches/ScorePopUps");
    Object* controlsBack = controls.node("Back");
    onClick(menu.get<Button>("Options"), director, [engine, firstSwitch](match::MasterScript& m) {
        // The page is activated before the selection moves, so the selection lands on a control
        // that is already showing. The menu page is not switched off here.
        if (Object* page = m.optionsMenu.get()) page->setActive(true);
        select(*engine, firstSwitch);
    });
    onClick(menu.get<Button>("Controls"), director, [engine, controlsBack](match::MasterScript& m) {
        if (Object* page = m.controlsPanel.get()) page->setActive(true);
        select(*engine, controlsBack);
    });
    onClick(menu.get<Button>("Restart"), director, [](match::MasterScript& m) { m.loadLevel(); });
    onClick(menu.get<Button>("MainMenu"), director, [](match::MasterScript& m) { m.loadMainMenu(); });
    // BACK does what the back button does on these pages.
    onClick(options.get<Button>("Back"), director, [](match::MasterScript& m) {
        if (Object* page = m.optionsMenu.get()) page->setActive(false);
        if (Object* page = m.gameMenu.get()) page->setActive(true);
        m.resumeSelect();
    });
    onClick(controls.get<Button>("Back"), director, [](match::MasterScript& m) {
        if (Object* page = m.controlsPanel.get()) page->setActive(false);
        if (Object* page = m.gameMenu.get()) page->setActive(true);
        m.resumeSelect();
    });

    // One entry for each toggle: its path below the options card, the director's field that
    // receives it, and the director's method that a change calls. The pointers to member let one
    // loop wire all five.
    struct Switch {
        const char* path;
        Ref<Toggle>* field;
        void (match::MasterScript::*handler)();
    };
    const Switch switches[] = {
        {"Switches/ScorePopUps", &master.scorePopUpsToggle, &match::MasterScript::TurnScorePopUpsOnOff},
        {"Switches/PostFx", &master.PostFxToggle, &match::MasterScript::TurnPostFxOnOff},
        {"Switches/WeatherFx", &master.WeatherFxToggle, &match::MasterScript::TurnWeatherFxOnOff},
        {"Switches/Shadows", &master.ShadowsToggle, &match::MasterScript::TurnShadowsOnOff},
        {"Switches/Vibration", &master.VibrationToggle, &match::MasterScript::VibrationIsOn},
    };
    for (const Switch& s : switches) {
        Toggle* toggle = options.get<Toggle>(s.path);
        // A switch missing from the layout is passed over; the director's field for it keeps its
        // value and the other switches are still wired.
        if (toggle == nullptr) continue;
        *s.field = toggle;
        // Copied out so that the listener holds its own value: the table is local to this function
        // and is gone by the time a player flips a switch.
        auto handler = s.handler;
        toggle->onValueChanged.add([director, handler] {
            if (match::MasterScript* m = director.get()) (m->*handler)();
        });
    }

    addVolumeSliders(options, "Switches");
    addRenderOptions(options, "Picture", *layout);  // drawn so from the next frame

    // The script sits on the page, while its texts are looked up inside the page's card. Keys and
    // pad inputs go to separate texts. Without a controls page no script is made.
    if (Object* page = master.controlsPanel.get()) {
        auto& script = page->addComponent<match::ControlsPanelScript>();
        script.heading = controls.get<Text>("Device");
        script.labels = controls.get<Text>("Labels");
        script.controls = controls.get<Text>("Inputs");
        script.padControls = controls.get<Text>("PadInputs");
        fillControlsRows(*layout, script);
    }
}

}  // namespace content
