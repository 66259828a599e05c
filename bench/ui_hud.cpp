// The level's interface at its busiest: the full HUD (joystick held by a moving finger, six
// buttons, the wave banner, the score counting up, the counters, two bars, the side indicators)
// with the shop panel open over it (about twenty widgets, a typed line, a fading material),
// laid out, hit-tested and drawn into the draw list, one engine frame per iteration; then the
// same with the ammunition display's cartridges firing (their physics, sequences and placement).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "content/ammo_display.h"
#include "content/character_layers.h"
#include "content/game_settings.h"
#include "hud/AmmoAnimationArray.h"
#include "hud/AmmoBulletAnimation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "player/Player1Controls.h"

using namespace platform;

namespace {

// Handles into the built scene, filled by buildHud and used by runHud on every frame. The scene
// owns the objects; the pointers hold only as long as it does, and are null until the scene has
// been built.
struct Hud {
    Text* score = nullptr;
    Text* shopLine = nullptr;
    Vec2 joystickCentre{0.0f};
};

// Base of the other helpers: creates a child of `parent` and places it there. The returned object
// belongs to the scene, so callers keep a reference and add their own components to it.
Object& rect(Scene& scene, Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

// Returns the Text component rather than the object, so callers can set alignment or material on
// it or, as for the score, keep its address to rewrite the string later.
Text& label(Scene& scene, Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
            float fontSize) {
    Text& t = rect(scene, parent, name, anchor, position, size).addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

// The caption is a child label of the button's own 220 by 120 size, centred both ways, so each
// button costs two objects, an image and a text.
Button& button(Scene& scene, Object& parent, const std::string& name, Vec2 anchor, Vec2 position, const std::string& caption) {
    Object& o = rect(scene, parent, name, anchor, position, {220, 120});
    o.addComponent<Image>().color = Vec4{0.2f, 0.2f, 0.2f, 0.8f};
    Button& b = o.addComponent<Button>();
    Text& t = label(scene, o, name + "Label", {0.5f, 0.5f}, {0, 0}, {220, 120}, caption, 36.0f);
    t.horizontal = HorizontalAlign::Center;
    t.vertical = VerticalAlign::Middle;
    return b;
}

Slider& bar(Scene& scene, Object& parent, const std::string& name, Vec2 position, float value) {
    Object& o = rect(scene, parent, name, {0, 1}, position, {500, 40});
    o.addComponent<Image>().color = Vec4{0, 0, 0, 0.5f};
    // The zeros only satisfy rect(); the stretch() call that follows replaces this placement.
    Object& fill = rect(scene, o, name + "Fill", {0, 0}, {0, 0}, {0, 0});
    fill.getComponent<RectTransform>()->stretch();
    fill.addComponent<Image>().color = Vec4{0.8f, 0.1f, 0.1f, 1.0f};
    Slider& s = o.addComponent<Slider>();
    // The range goes in before the value, so `value` is given on a scale up to 10: 7 means seven
    // tenths of that maximum.
    s.maxValue = 10.0f;
    s.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
    s.setValue(value);
    return s;
}

Hud buildHud(Scene& scene) {
    Hud hud;
    Object& canvas = scene.createObject("HUD");
    canvas.addComponent<Canvas>();
    // Joystick.
    Object& area = rect(scene, canvas, "joystickL", {0, 0}, {260, 260}, {360, 360});
    area.addComponent<Image>().color = Vec4{1, 1, 1, 0.2f};
    Object& knob = rect(scene, area, "knob", {0.5f, 0.5f}, {0, 0}, {140, 140});
    knob.addComponent<Image>();
    auto& joystick = area.addComponent<OnScreenJoystick>();
    joystick.knob = Ref<RectTransform>(knob.getComponent<RectTransform>());
    // Repeats the position given to the joystick's area, because runHud presses and circles the
    // finger around this point. If the area moves, this has to move with it or the touch misses
    // the joystick.
    hud.joystickCentre = {260, 260};
    // Six buttons: fire, action, focus, grab, execute, pause.
    const char* names[] = {"fire", "action", "focus", "grab", "execute", "pause"};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows, by remainder and integer division: i = 4 gives column 1, row
        // 1, so x = -160 - 240 = -400 and y = 140 + 160 = 300. The 240 by 160 spacing leaves gaps
        // of 20 and 40 between the buttons.
        button(scene, canvas, names[i], {1, 0}, {-160.0f - 240.0f * float(i % 3), 140.0f + 160.0f * float(i / 3)}, names[i]);
    }
    // Banner, score, counters.
    Text& banner = label(scene, canvas, "waveText", {0.5f, 0.5f}, {0, 300}, {1200, 200}, "WAVE XXVIII", 120.0f);
    banner.horizontal = HorizontalAlign::Center;
    hud.score = &label(scene, canvas, "scoreText", {0.5f, 1}, {0, -60}, {600, 100}, "0", 64.0f);
    label(scene, canvas, "ammoText", {1, 1}, {-300, -60}, {500, 80}, "⁍ ⁍ ⁍ ⁍ ⁍ ⁍ ⁍ ", 48.0f);
    label(scene, canvas, "clipText", {1, 1}, {-300, -140}, {500, 80}, " I  I", 48.0f);
    label(scene, canvas, "actionText", {0, 1}, {300, -200}, {300, 80}, "3", 48.0f);
    // Two bars (health with its red layer, focus).
    bar(scene, canvas, "redHealthSlider", {300, -60}, 7.0f);
    // Shares the red bar's position with a lower value, 6 against 7, so the two overlap as the
    // layers of one health display.
    bar(scene, canvas, "healthSlider", {300, -60}, 6.0f);
    bar(scene, canvas, "focusSlider", {300, -120}, 9.0f);
    // A few images: side indicators, the empty-magazine sign, the blood overlay.
    rect(scene, canvas, "leftEnemyIndicator", {0, 0.5f}, {40, 0}, {80, 600}).addComponent<Image>().color = Vec4{1, 1, 1, 0.4f};
    rect(scene, canvas, "rightEnemyIndicator", {1, 0.5f}, {-40, 0}, {80, 600}).addComponent<Image>().color = Vec4{1, 1, 1, 0.4f};
    rect(scene, canvas, "noAmmoSign", {1, 1}, {-300, -220}, {120, 120}).addComponent<Image>();
    Object& blood = rect(scene, canvas, "bloodOverlay", {0, 0}, {0, 0}, {0, 0});
    blood.getComponent<RectTransform>()->stretch();
    blood.addComponent<Image>().color = Vec4{0.6f, 0, 0, 0.3f};
    // The overlay covers the whole canvas, so it is kept out of hit-testing; otherwise it could
    // take the touches meant for the joystick and buttons beneath it.
    blood.getComponent<Image>()->raycastTarget = false;

    // The shop panel over it, fading through one material.
    Object& panelCanvas = scene.createObject("Panels");
    // Puts the panel's canvas above the HUD's, which keeps the default order.
    panelCanvas.addComponent<Canvas>().sortOrder = 1;
    // One material shared by the panel's image and its labels, so a change to its colour would
    // reach all of them at once. The buttons are built without it and keep their own look.
    auto fade = std::make_shared<UiMaterial>();
    fade->color = Vec4{1, 1, 1, 0.7f};
    Object& panel = rect(scene, panelCanvas, "shopPanel", {0.5f, 0.5f}, {0, 0}, {1400, 800});
    panel.addComponent<Image>().material = fade;
    const char* rows[] = {"Kills", "Headshots", "Body shots", "Limb shots", "Executions"};
    for (int i = 0; i < 5; ++i) {
        label(scene, panel, std::string(rows[i]), {0, 1}, {250, -80.0f - 60.0f * float(i)}, {400, 60}, rows[i], 40.0f).material =
            fade;
        label(scene, panel, std::string(rows[i]) + "Count", {0, 1}, {600, -80.0f - 60.0f * float(i)}, {200, 60}, "12", 40.0f)
            .material = fade;
    }
    label(scene, panel, "addUp", {0, 1}, {600, -400}, {300, 60}, "415", 48.0f).material = fade;
    label(scene, panel, "coinAmount", {1, 1}, {-150, -80}, {200, 60}, "x 3", 48.0f).material = fade;
    hud.shopLine = &label(scene, panel, "shopText", {0.5f, 0}, {0, 120}, {1200, 120}, "", 40.0f);
    hud.shopLine->material = fade;
    Object& slot = rect(scene, panel, "ItemSlot", {0.5f, 0.5f}, {200, 0}, {800, 240});
    // The group spaces the item buttons, which is why they are all created at {0, 0}. Three
    // buttons of 220 and two gaps of 40 take 740 of the slot's 800 width.
    slot.addComponent<LayoutGroup>().spacing = 40.0f;
    const char* items[] = {"Syringe", "Ammo Up", "Laser"};
    for (const char* item : items) button(scene, slot, item, {0.5f, 0.5f}, {0, 0}, item).interactable = true;
    button(scene, panel, "continueButton", {1, 0}, {-200, 100}, "Continue");
    button(scene, panel, "speedUpCountButton", {0, 0}, {200, 100}, ">>");
    return hud;
}

// The hitman's side of the ammunition display: his fields as his update leaves them after a
// served pull, every few frames, and a full magazine after eight, so cartridges are always in
// flight (his controller itself is switched off).
struct Shooter {
    player::Player1Controls* p = nullptr;
    hud::AmmoAnimationArray* row = nullptr;
    // Must run before the engine's frame, so that the display sees this frame's fields. A beat
    // lasts six frames: at frame 6 SingleFrameShot is true for that frame alone, shotbool stays
    // true for 6, 7 and 8, and both are false for 9 to 11.
    void frame(uint64_t frame) {
        // The run without cartridges calls this too, with nothing built. Only `p` is tested, so
        // `row` has to be set whenever `p` is.
        if (p == nullptr) return;
        const uint64_t beat = frame % 6;
        p->SingleFrameShot = beat == 0;
        p->shotbool = beat < 3;
        // 48 frames hold eight beats. The refill at frame 47 falls on the last frame of a beat, so
        // the shot at 48 starts on a full row and the one at 90 is the eighth before the next
        // refill at 95.
        if (frame % 48 == 47) row->resetBullets();
    }
};

// Needs the physics world installed, since it dereferences that service, and the HUD canvas
// already built, since the display becomes its child.
Shooter buildShooter(Scene& scene, Object& hudCanvas) {
    Shooter shooter;
    content::nameLayers();
    content::configureCharacterCollisions(*scene.engine().service<PhysicsWorld>());
    Object& hitman = scene.createObject("Hitman");
    shooter.p = &hitman.addComponent<player::Player1Controls>();
    // Switched off so that its own update can't overwrite the fields Shooter::frame sets.
    shooter.p->setEnabled(false);
    Object& camera = scene.createObject("Main Camera");
    camera.setPosition({0.0f, 3.4f, -17.0f});
    camera.addComponent<Camera>().fieldOfView = 40.0f;
    Object& display = rect(scene, hudCanvas, "AmmoDisplay", {1, 1}, {-400, -100}, {380, 124});
    Object& cartridges = rect(scene, display, "Cartridges", {0, 0.5f}, {130, 0}, {240, 112});
    Object& first = rect(scene, display, "Magazine1", {1, 0.5f}, {-90, 0}, {48, 96});
    first.addComponent<Image>();
    Object& second = rect(scene, display, "Magazine2", {1, 0.5f}, {-36, 0}, {48, 96});
    second.addComponent<Image>();
    content::buildAmmoDisplay(scene,
                              {.cartridges = cartridges.getComponent<RectTransform>(), .magazine1 = &first, .magazine2 = &second},
                              hitman, camera);
    // Looked up by type, so this has to come after buildAmmoDisplay has put the row in the scene.
    shooter.row = scene.findObjectOfType<hud::AmmoAnimationArray>();
    return shooter;
}

// Shared body of both benchmarks: modules and scene are set up once outside the timing, then each
// iteration changes the inputs and texts and runs one engine frame.
void runHud(benchmark::State& state, bool cartridges) {
    setLogToStderr(false);
    // The game's settings, so the input map holds the game's named inputs as in play.
    Settings settings(content::gameSettingsSchema());
    // Declared after the settings, whose address the input module receives; locals are destroyed
    // in reverse order, so the settings outlive the engine.
    Engine engine{EngineOptions{}};
    InputOptions inputOptions;
    inputOptions.settings = &settings;
    InputModule& input = installInput(engine, inputOptions);
    // Installed only when needed, so the plain HUD run carries no physics cost, and before the
    // scene is built, because buildShooter asks for it.
    if (cartridges) installPhysics(engine);
    UiModule& ui = installUi(engine);
    Hud hud;
    Shooter shooter;
    engine.replaceSceneNow(1, "Level", {[&](Scene& scene) {
                               hud = buildHud(scene);
                               if (cartridges) shooter = buildShooter(scene, *scene.find("HUD"));
                           }});
    const std::string line = "It is an honor to see you again.\nHow can I be of service?";
    // The finger goes down once and one untimed frame takes it in; from then on the loop only
    // moves touch 1 and never lifts it.
    input.inject(ScriptedInput{}.touchDown(1, hud.joystickCentre));
    engine.runFrame();
    uint64_t frame = 0;
    size_t quads = 0;
    size_t flying = 0;
    for (auto _ : state) {
        ++frame;
        // A finger circling on the joystick, the score counting up, the shopkeeper typing.
        float angle = float(frame) * 0.05f;
        // A radius of 120 stays inside the 360-wide area, and 0.05 radians a frame makes a full
        // circle in about 126 frames.
        input.inject(ScriptedInput{}.touchMove(1, hud.joystickCentre + Vec2{std::cos(angle), std::sin(angle)} * 120.0f));
        hud.score->text = std::to_string(frame);
        // The line has 57 characters, so the remainder by 58 runs from the empty string to the
        // full text: frame 57 shows all of it and frame 58 starts over.
        hud.shopLine->text = line.substr(0, frame % (line.size() + 1));
        shooter.frame(frame);
        engine.runFrame();
        // Restarted each frame, so the reported counter is the last frame's quads and not a sum
        // over the run.
        quads = 0;
        for (const auto& batch : ui.drawList().batches()) quads += batch.quads.size();
        benchmark::DoNotOptimize(quads);
    }
    if (shooter.row != nullptr) {
        // A snapshot after the last frame: empty slots are skipped, and a shell counts as flying
        // when physics moves it, that is, when it isn't kinematic. The number depends on where in
        // the 48-frame cycle the run stopped.
        for (const auto& c : shooter.row->bullet) flying += c && !c->rbShell->isKinematic() ? 1 : 0;
        state.counters["cartridges_in_flight"] = double(flying);
    }
    state.counters["quads"] = double(quads);
    setLogToStderr(true);
}

// The baseline: the gap between this and the cartridge run is what the ammunition display and its
// physics add.
void BM_HudWithOpenPanel(benchmark::State& state) { runHud(state, false); }
BENCHMARK(BM_HudWithOpenPanel)->Unit(benchmark::kMicrosecond);

// The same with the ammunition display's eight cartridges firing, flying and standing up again.
void BM_HudWithCartridgesInFlight(benchmark::State& state) { runHud(state, true); }
BENCHMARK(BM_HudWithCartridgesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
