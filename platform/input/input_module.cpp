/*
 * Collects one frame's input and answers queries about it until the next poll. Device and injected
 * events go into the input state and the recording; synthetic ones go into the state alone. From
 * that state and the bindings each named input gets a value and a held flag, and names forced by
 * script then override them. Queries do not change the input, so pollInput has to run before the
 * game reads a frame, and anything injected after it waits for the next one.
 */
#include "platform/input/input_module.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_settings.h"
#include "platform/input/sdl_input.h"
#include "platform/render/window.h"
#include "platform/settings/settings.h"

namespace platform {
namespace {

// An axis or trigger counts as a held button beyond half way.
constexpr float kPressThreshold = 0.5f;

// Tested before a section is read. Without settings, or with a schema that lacks the section, the
// constructor leaves the defaults alone, such as the 0.2 dead zone.
bool hasSection(const Settings* settings, const char* section) {
    return settings != nullptr && settings->schema().section(section) != nullptr;
}

// Events are appended in call order. For a name given twice the later value wins, and a screen
// size is replaced only by an input that carries one.
void addInput(ScriptedInput& into, const ScriptedInput& input) {
    into.events.insert(into.events.end(), input.events.begin(), input.events.end());
    for (const auto& [name, held] : input.buttons) into.buttons[name] = held;
    for (const auto& [name, value] : input.axes) into.axes[name] = value;
    if (input.screenSize) into.screenSize = input.screenSize;
}

}  // namespace

InputModule::InputModule(Engine& engine, const InputOptions& options)
    : engine_(engine), screenSize_(options.headlessScreenSize), headlessScreenSize_(options.headlessScreenSize) {
    // Settings passed in the options win over the engine's service, and both may be absent.
    const Settings* settings = options.settings != nullptr ? options.settings : engine.service<Settings>();
    if (hasSection(settings, kInputSection)) {
        padDeadZone_ = settings->getFloat(kInputSection, "padDeadZone");
        state_.setMouseActsAsTouch(settings->getBool(kInputSection, "mouseActsAsTouch"));
    }
    if (hasSection(settings, kBindingsSection)) {
        for (const std::string& name : settings->keys(kBindingsSection)) {
            // A bad entry costs only its own name: it is logged and the loop goes on to the next.
            if (auto complaint = setBindings(name, settings->getStringList(kBindingsSection, name))) {
                log("input: ", kBindingsSection, ".", name, ": ", *complaint);
            }
        }
    }
    if (options.useSdl) {
        sdl_ = std::make_unique<SdlInput>();
        // A failed start leaves sdl_ null, so later polls skip devices and usesSdl reports false.
        if (!sdl_->started()) sdl_.reset();
        // A desktop without a touch screen is played with keys and the mouse from the start.
        if (sdl_ != nullptr && !sdl_->hasTouchScreen()) state_.setLastDevice(InputDevice::Keyboard);
    }
}

// Defined here because the header only forward-declares SdlInput, and unique_ptr needs the full
// type to delete it.
InputModule::~InputModule() = default;

void InputModule::inject(const ScriptedInput& input) { addInput(pending_, input); }

void InputModule::injectSynthetic(const ScriptedInput& input) { addInput(pendingSynthetic_, input); }

// The order of steps decides what wins: synthetic events, then device events, then injected ones,
// and the named inputs last, once the state and the forced values are complete.
void InputModule::pollInput() {
    state_.beginFrame();
    recorded_ = ScriptedInput{};
    ScriptedInput synthetic = std::move(pendingSynthetic_);
    // A moved-from value has no guaranteed content, so it is reset explicitly; otherwise old
    // synthetic input could be applied again.
    pendingSynthetic_ = ScriptedInput{};
    const std::optional<Vec2> givenSize = pending_.screenSize ? pending_.screenSize : synthetic.screenSize;
    if (Window* window = engine_.service<Window>()) {
        screenSize_ = Vec2{float(window->width()), float(window->height())};
    } else if (givenSize) {
        // Remembered, so one injected size also holds for later frames that give none.
        headlessScreenSize_ = *givenSize;
        screenSize_ = headlessScreenSize_;
    } else {
        screenSize_ = headlessScreenSize_;
    }
    // The game's own input first: it was made during the last frame, before anything of this one.
    for (const InputEvent& event : synthetic.events) state_.applySynthetic(event);
    if (sdl_ != nullptr) {
        sdl_->poll(engine_, screenSize_, [this](const InputEvent& event) { applyEvent(event); });
        // Read again because window events handled during the poll may have resized the window,
        // and the recording below should hold the final size.
        if (Window* window = engine_.service<Window>()) screenSize_ = Vec2{float(window->width()), float(window->height())};
    }
    for (const InputEvent& event : pending_.events) applyEvent(event);
    // A forced axis that is not finite would reach the game and the recording as it is: NaN
    // rests the axis, infinities stand at the ends.
    for (auto& [name, value] : pending_.axes) {
        if (std::isnan(value)) value = 0.0f;
        if (std::isinf(value)) value = value > 0.0f ? 1.0f : -1.0f;
    }
    // Copied before the synthetic names are merged in, which keeps those out of the recording.
    recorded_.buttons = pending_.buttons;
    recorded_.axes = pending_.axes;
    recorded_.screenSize = screenSize_;
    // Synthetic values are the base and injected ones overwrite the same names. Both maps are
    // replaced on each poll, so a forced button has to be injected again to stay held.
    forcedButtons_ = std::move(synthetic.buttons);
    forcedAxes_ = std::move(synthetic.axes);
    for (const auto& [name, held] : pending_.buttons) forcedButtons_[name] = held;
    for (const auto& [name, value] : pending_.axes) forcedAxes_[name] = value;
    pending_ = ScriptedInput{};
    updateNamedInputs();
}

// With a dead zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.1 gives 0. The sign is
// put back at the end.
float InputModule::deadZoned(float raw) const {
    float magnitude = std::fabs(raw);
    if (magnitude <= padDeadZone_) return 0.0f;
    // Rescaled so the value still reaches exactly 1 at the end of the travel.
    float scaled = std::min(1.0f, (magnitude - padDeadZone_) / (1.0f - padDeadZone_));
    return raw < 0.0f ? -scaled : scaled;
}

// With several pads connected, a button counts when it is held on one of them, and for an axis the
// pad pushed furthest wins. Codes index the pad arrays unchecked, which relies on setBindings
// storing only what parseBinding produced.
float InputModule::bindingValue(const InputBinding& binding) const {
    float value = 0.0f;
    switch (binding.source) {
        case BindingSource::Keyboard: value = state_.keyHeld(binding.code) ? 1.0f : 0.0f; break;
        case BindingSource::Mouse: value = state_.mouseHeld(binding.code) ? 1.0f : 0.0f; break;
        case BindingSource::PadButton:
            for (const PadState& pad : state_.pads()) {
                if (pad.buttons[size_t(binding.code)]) value = 1.0f;
            }
            break;
        case BindingSource::PadAxis:
            for (const PadState& pad : state_.pads()) {
                float v = deadZoned(pad.axes[size_t(binding.code)]);
                if (std::fabs(v) > std::fabs(value)) value = v;
            }
            break;
    }
    return binding.negative ? -value : value;
}

void InputModule::updateNamedInputs() {
    for (auto& [name, state] : named_) {
        // Last frame's flag has to be saved before it is cleared, since getButtonDown and
        // getButtonUp compare the two.
        state.wasHeld = state.held;
        state.held = false;
        state.value = 0.0f;
    }
    for (const auto& [name, list] : bindings_) {
        NamedState& state = named_[name];
        for (const InputBinding& binding : list) {
            float v = bindingValue(binding);
            // The strongest binding sets the value, and on a tie the earlier one stays: with
            // "key:right" listed before "-key:left" and both held, the value is 1. Negative values
            // count as held too.
            if (std::fabs(v) > std::fabs(state.value)) state.value = v;
            if (std::fabs(v) >= kPressThreshold) state.held = true;
        }
    }
    // A forced button replaces what the bindings gave, so false releases a name whose key is
    // really down.
    for (const auto& [name, held] : forcedButtons_) {
        NamedState& state = named_[name];
        state.held = held;
        state.value = held ? 1.0f : 0.0f;
    }
    for (const auto& [name, value] : forcedAxes_) {
        NamedState& state = named_[name];
        state.value = std::clamp(value, -1.0f, 1.0f);
        // When a name is forced both ways, the button decides held and the axis the value. With an
        // axis alone, -0.5 is just enough to be held.
        if (forcedButtons_.count(name) == 0) state.held = std::fabs(state.value) >= kPressThreshold;
    }
}

// Entries in named_ are not removed, so a name once forced by script keeps reading as released
// afterwards, without a log line, even if nothing is bound to it.
const InputModule::NamedState* InputModule::named(std::string_view name) const {
    auto it = named_.find(name);
    if (it != named_.end()) return &it->second;
    if (bindings_.find(name) == bindings_.end()) reportUnknown("input: nothing is bound to \"" + std::string(name) + "\"");
    return nullptr;
}

bool InputModule::getButton(std::string_view name) const {
    const NamedState* state = named(name);
    return state != nullptr && state->held;
}

bool InputModule::getButtonDown(std::string_view name) const {
    const NamedState* state = named(name);
    return state != nullptr && state->held && !state->wasHeld;
}

bool InputModule::getButtonUp(std::string_view name) const {
    const NamedState* state = named(name);
    return state != nullptr && !state->held && state->wasHeld;
}

float InputModule::getAxis(std::string_view name) const {
    const NamedState* state = named(name);
    return state != nullptr ? state->value : 0.0f;
}

bool InputModule::hasInput(std::string_view name) const { return bindings_.find(name) != bindings_.end(); }

// The whole list is parsed before anything is stored, so one bad text leaves the old bindings in
// place. An empty list is accepted: the name stays known but has no source.
std::optional<std::string> InputModule::setBindings(const std::string& name, const std::vector<std::string>& texts) {
    std::vector<InputBinding> parsed;
    for (const std::string& text : texts) {
        std::string what;
        auto binding = parseBinding(text, &what);
        if (!binding) return expectedGot(what, text);
        parsed.push_back(*binding);
    }
    bindings_[name] = std::move(parsed);
    // Creates the state at once, so a read before the next poll finds the name. An existing state
    // is kept, held flag included.
    named_[name];
    return std::nullopt;
}

// Null means the name was never bound; a name bound to an empty list gives an empty vector
// instead.
const std::vector<InputBinding>* InputModule::bindings(std::string_view name) const {
    auto it = bindings_.find(name);
    return it != bindings_.end() ? &it->second : nullptr;
}

bool InputModule::padButton(int pad, PadButton button) const {
    if (pad < 0 || pad >= padCount()) return false;
    return state_.pads()[size_t(pad)].buttons[size_t(button)];
}

float InputModule::padAxis(int pad, PadAxis axis) const {
    if (pad < 0 || pad >= padCount()) return 0.0f;
    // The same dead zone as for named axes, so a direct read agrees with a binding of that axis.
    return deadZoned(state_.pads()[size_t(pad)].axes[size_t(axis)]);
}

bool InputModule::getKey(std::string_view name) const {
    auto key = keyFromName(name);
    if (!key) reportUnknown("input: no key named \"" + std::string(name) + "\"");
    // The test of key comes first, so an unknown name reads as not held and the empty optional is
    // not dereferenced.
    return key && state_.keyHeld(*key);
}

bool InputModule::getKeyDown(std::string_view name) const {
    auto key = keyFromName(name);
    if (!key) reportUnknown("input: no key named \"" + std::string(name) + "\"");
    return key && state_.keyDown(*key);
}

bool InputModule::getKeyUp(std::string_view name) const {
    auto key = keyFromName(name);
    if (!key) reportUnknown("input: no key named \"" + std::string(name) + "\"");
    return key && state_.keyUp(*key);
}

// Queries often repeat each frame, so a message already in the list is dropped. The list is
// mutable because the const getters report through here.
void InputModule::reportUnknown(const std::string& what) const {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    log(what);
}

InputModule& installInput(Engine& engine, const InputOptions& options) {
    return engine.addModule(std::make_unique<InputModule>(engine, options));
}

}  // namespace platform
