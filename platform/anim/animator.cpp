/*
 * Plays an animator controller on an object: it holds the parameter values, moves each layer's
 * state machine forward and writes the resulting pose to the bones. What changes during play sits
 * in a Runtime, which makeRuntime() builds from the controller and setController() throws away.
 * The parameter setters and play() only record values and requests; advance() hands over to
 * AnimatorEvaluator, which acts on them layer by layer and then evaluates and writes the pose
 * once. State behaviours and animation events are called from inside that step, so they can change
 * parameters while it is under way.
 */
#include "platform/anim/animator.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "platform/anim/animation_module.h"
#include "platform/anim/pose_evaluation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Some faults (an unknown parameter set every frame) would flood the log; each is told once.
template <typename... Parts>
bool firstTime(const Parts&... parts) {
    // Lasts for the whole run of the program, so two controllers of the same name share their
    // entries. The separator keeps the parts distinct: "ab" and "c" give ab|c|, while "a" and "bc"
    // give a|bc|.
    static std::set<std::string> told;
    std::ostringstream key;
    ((key << parts << '|'), ...);
    return told.insert(key.str()).second;
}

std::string controllerName(const AnimatorController* c) { return c != nullptr ? c->name : std::string("(none)"); }

}  // namespace

// Parameters set by name, remembered by where the name's text lies: the game names them with
// the same literals every frame, and each of those took a hash of the text and a table lookup.
// A remembered place counts only while its text is still the parameter's name.
struct NamedParameterCache {
    static constexpr size_t kSlots = 64;
    struct Entry {
        const char* data = nullptr;
        size_t size = 0;
        // -1 marks a slot not yet filled. Two names that fall on the same slot replace each other,
        // which costs a fresh lookup but cannot give a wrong parameter.
        int index = -1;
    };
    std::array<Entry, kSlots> entries{};
    // The multiplication carries differences in the low address bits up to the top, where the
    // shift keeps 64 - 58 = 6 bits, so the result is 0 to 63. kSlots has to stay in step with that
    // shift.
    static size_t slotOf(const char* data) { return size_t((uintptr_t(data) * 0x9E3779B97F4A7C15ull) >> 58); }
};

// The playing state of one Animator. values runs parallel to the controller's parameters, and
// layers and behaviours to its layers, so an index found in the controller applies here directly.
struct Animator::Runtime {
    NamedParameterCache names;
    std::vector<float> values;
    std::vector<LayerPlayback> layers;
    // [layer][state] -> the behaviour instances of this Animator
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours;
    PoseBuffers pose;
    // Set once the bones have been looked up under the object, which happens in the first step.
    bool bound = false;
    // True while advance() runs; it turns away a nested advance() and a change of controller.
    bool advancing = false;
};

Animator::Animator() = default;

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

// Copies the setup, with layer weights as they stand now, but not the runtime: the copy starts
// with default parameter values and no current state.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller_(other.controller_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      layerWeights_(other.layerWeights_) {}

Animator::~Animator() = default;

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // The evaluator holds references into both the controller and the runtime, so replacing either
    // in the middle of a step would leave them dangling.
    if (runtime_ && runtime_->advancing) {
        log("animator \"", hasObject() ? object().name() : std::string(), "\": the controller cannot change while it plays");
        return;
    }
    controller_ = std::move(controller);
    // Values, states and behaviours are indexed by the old controller, so they go with it:
    // parameters set before this call are lost, and the layer weights start again from the new
    // controller's.
    runtime_.reset();
    layerWeights_.clear();
    if (controller_) {
        for (const AnimatorLayer& layer : controller_->layers) layerWeights_.push_back(layer.weight);
    }
}

int Animator::stringToHash(std::string_view name) { return animatorHash(name); }

void Animator::makeRuntime() const {
    runtime_ = std::make_unique<Runtime>();
    Runtime& r = *runtime_;
    if (controller_) {
        const AnimatorController& c = *controller_;
        for (const AnimatorParameter& p : c.parameters) r.values.push_back(p.defaultValue);
        r.layers.resize(c.layers.size());
        r.behaviours.resize(c.layers.size());
        // Behaviours the game has not registered are told once per controller, in one line.
        std::string missing;
        for (size_t l = 0; l < c.layers.size(); ++l) {
            r.behaviours[l].resize(c.layers[l].states.size());
            for (size_t s = 0; s < c.layers[l].states.size(); ++s) {
                for (const std::string& name : c.layers[l].states[s].behaviours) {
                    std::unique_ptr<StateBehaviour> b = makeStateBehaviour(name);
                    if (b) {
                        // The quotes are part of the search, so a name is not taken as listed
                        // because a longer one contains it: "Run" is not found in a list holding
                        // only "RunFast".
                        r.behaviours[l][s].push_back(std::move(b));
                    } else if (missing.find("\"" + name + "\"") == std::string::npos) {
                        missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
                    }
                }
            }
        }
        if (!missing.empty() && firstTime("behaviours:", c.name, "")) {
            log("animator: controller \"", c.name, "\" names behaviours the game has not registered: ", missing);
        }
    }
}

// The pointers belong to the runtime and go stale when the controller is replaced or the Animator
// is destroyed. A layer or state out of range gives an empty list.
std::vector<StateBehaviour*> Animator::behavioursOf(int layer, int state) const {
    std::vector<StateBehaviour*> result;
    Runtime& r = runtime();
    if (layer < 0 || layer >= int(r.behaviours.size())) return result;
    const auto& states = r.behaviours[size_t(layer)];
    if (state < 0 || state >= int(states.size())) return result;
    for (const auto& b : states[size_t(state)]) result.push_back(b.get());
    return result;
}

// Turns a name's hash into an index in the controller's parameter list, or -1 when there is none
// or it is of another kind; a value is not converted between kinds. The name serves the log only,
// and without one the message shows the hash.
int Animator::parameterFor(int id, ParameterKind kind, std::string_view name) const {
    const AnimatorController* c = controller_.get();
    const int index = c != nullptr ? c->parameterIndex(id) : -1;
    auto who = [&] {
        std::ostringstream text;
        if (name.empty()) {
            text << "#" << id;
        } else {
            text << "\"" << name << "\"";
        }
        return text.str();
    };
    if (index < 0) {
        if (firstTime("param:", controllerName(c), std::to_string(id)))
            log("animator: controller \"", controllerName(c), "\" has no parameter ", who());
        return -1;
    }
    if (c->parameters[size_t(index)].kind != kind) {
        if (firstTime("kind:", c->name, std::to_string(id)))
            log("animator: controller \"", c->name, "\" parameter ", who(), " is of another kind");
        return -1;
    }
    return index;
}

void Animator::setValue(int id, std::string_view name, ParameterKind kind, float value) {
    const int index = parameterFor(id, kind, name);
    if (index >= 0) runtime().values[size_t(index)] = value;
}

// Has the same effect as setValue() with the name's hash, but with a short way for repeated calls.
// The first call does the full lookup and fills a slot; later ones with the same literal find
// address, length, kind and text matching and write the value at once.
void Animator::setNamed(std::string_view name, ParameterKind kind, float value) {
    if (!controller_) {
        // With no controller there is nothing to remember, so the ordinary path is taken just to
        // log the unknown parameter.
        setValue(animatorHash(name), name, kind, value);
        return;
    }
    Runtime& r = runtime();
    NamedParameterCache::Entry& entry = r.names.entries[NamedParameterCache::slotOf(name.data())];
    if (entry.index >= 0 && entry.data == name.data() && entry.size == name.size()) {
        const AnimatorParameter& p = controller_->parameters[size_t(entry.index)];
        // The same address may hold other text by now, as when a string buffer is reused, so the
        // text is compared before the index is used. A wrong kind falls through to parameterFor(),
        // which logs it.
        if (p.kind == kind && p.name == name) {
            r.values[size_t(entry.index)] = value;
            return;
        }
    }
    const int index = parameterFor(animatorHash(name), kind, name);
    if (index < 0) return;
    r.values[size_t(index)] = value;
    // The index was found by hash alone. It is remembered only if the text agrees too, since the
    // test above would otherwise reject the entry on each call.
    if (controller_->parameters[size_t(index)].name == name) entry = {name.data(), name.size(), index};
}

float Animator::getValue(int id, ParameterKind kind) const {
    const AnimatorController* c = controller_.get();
    const int index = c != nullptr ? c->parameterIndex(id) : -1;
    // Reading is silent: an unknown parameter or one of another kind gives 0, where the setters
    // would log.
    if (index < 0 || c->parameters[size_t(index)].kind != kind) return 0.0f;
    return runtime().values[size_t(index)];
}

void Animator::setFloat(std::string_view name, float value) { setNamed(name, ParameterKind::Float, value); }
void Animator::setFloat(int id, float value) { setValue(id, {}, ParameterKind::Float, value); }
float Animator::getFloat(std::string_view name) const { return getValue(animatorHash(name), ParameterKind::Float); }
float Animator::getFloat(int id) const { return getValue(id, ParameterKind::Float); }
// Integers share the float list with the other kinds, so they are exact up to 16777216 in size.
void Animator::setInteger(std::string_view name, int value) { setNamed(name, ParameterKind::Int, float(value)); }
void Animator::setInteger(int id, int value) { setValue(id, {}, ParameterKind::Int, float(value)); }
int Animator::getInteger(std::string_view name) const { return int(getValue(animatorHash(name), ParameterKind::Int)); }
int Animator::getInteger(int id) const { return int(getValue(id, ParameterKind::Int)); }
void Animator::setBool(std::string_view name, bool value) { setNamed(name, ParameterKind::Bool, value ? 1.0f : 0.0f); }
void Animator::setBool(int id, bool value) { setValue(id, {}, ParameterKind::Bool, value ? 1.0f : 0.0f); }
bool Animator::getBool(std::string_view name) const { return getValue(animatorHash(name), ParameterKind::Bool) != 0.0f; }
bool Animator::getBool(int id) const { return getValue(id, ParameterKind::Bool) != 0.0f; }
// A trigger stays at 1 until a transition that names it starts or resetTrigger() clears it, so one
// set too early waits for its transition.
void Animator::setTrigger(std::string_view name) { setNamed(name, ParameterKind::Trigger, 1.0f); }
void Animator::setTrigger(int id) { setValue(id, {}, ParameterKind::Trigger, 1.0f); }
void Animator::resetTrigger(std::string_view name) { setNamed(name, ParameterKind::Trigger, 0.0f); }
void Animator::resetTrigger(int id) { setValue(id, {}, ParameterKind::Trigger, 0.0f); }

// Does the lookup once, so that setAtSlot() can write without hashing or checking the kind. The
// slot is an index into the current controller's parameters and must be fetched again after
// setController().
int Animator::parameterSlot(std::string_view name, ParameterKind kind) const {
    return parameterFor(animatorHash(name), kind, name);
}

void Animator::setAtSlot(int slot, float value) {
    // parameterSlot() gives -1 for a parameter it cannot find; such a slot is ignored here, so
    // callers need not test it.
    if (slot < 0) return;
    Runtime& r = runtime();
    if (size_t(slot) < r.values.size()) r.values[size_t(slot)] = value;
}

bool Animator::hasParameter(int id) const { return controller_ && controller_->parameterIndex(id) >= 0; }

int Animator::layerCount() const { return controller_ ? int(controller_->layers.size()) : 0; }
int Animator::layerIndex(std::string_view name) const { return controller_ ? controller_->layerIndex(name) : -1; }

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < int(layerWeights_.size()) ? layerWeights_[size_t(layer)] : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < int(layerWeights_.size())) layerWeights_[size_t(layer)] = clamp01(weight);
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const LayerPlayback& p = runtime().layers[size_t(layer)];
    // Before the first frame the layer is about to enter its default state.
    const int state = p.current >= 0 ? p.current : controller_->layers[size_t(layer)].defaultState;
    return stateInfo(*controller_, runtime().values, layer, state, p.current >= 0 ? p.time : 0.0f, speed_);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const LayerPlayback& p = runtime().layers[size_t(layer)];
    if (p.next < 0) return {};
    return stateInfo(*controller_, runtime().values, layer, p.next, p.nextTime, speed_);
}

bool Animator::isInTransition(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return false;
    return runtime().layers[size_t(layer)].next >= 0;
}

// Leaves a request that stepLayer() carries out when the layer is next stepped; of two calls
// before that, the later one counts. The time is in lengths of the state, so 0.5 starts it
// halfway.
void Animator::play(std::string_view state, int layer, float normalizedTime) {
    const int index = controller_ ? controller_->stateIndex(layer, state) : -1;
    if (index < 0) {
        if (firstTime("play:", controllerName(controller_.get()), std::string(state)))
            log("animator: controller \"", controllerName(controller_.get()), "\" has no state \"", state, "\" on layer ", layer);
        return;
    }
    LayerPlayback& p = runtime().layers[size_t(layer)];
    p.pendingPlay = index;
    p.pendingPlayTime = normalizedTime;
}

void Animator::onCreate() {
    // Without an animation module the Animator is not registered, and it moves only if something
    // calls advance() on it.
    if (auto* module = engine().service<AnimationModule>()) module->add(*this);
}

void Animator::onDestroy() { runtime_.reset(); }

// Runs the per-frame work with access to the Animator's private state.
class AnimatorEvaluator {
public:
    // Dereferences both the controller and the runtime, so both must exist; advance() sees to that
    // first.
    explicit AnimatorEvaluator(Animator& a) : a_(a), c_(*a.controller_), r_(*a.runtime_) {}

    void run(float dt) {
        // Binding reads the rest pose from the bones, so it must come before the first
        // writePose(). All layers are stepped before the pose is evaluated, so a parameter changed
        // by a later layer's behaviour still counts in this frame's pose.
        if (!r_.bound) bind();
        for (size_t l = 0; l < c_.layers.size(); ++l) stepLayer(int(l), dt);
        PoseInputs in{c_, r_.values, r_.layers, a_.layerWeights_};
        evaluatePose(in, r_.pose);
        writePose();
    }

private:
    void bind() {
        r_.bound = true;
        Object& self = a_.object();
        r_.pose.bind(c_);
        for (size_t b = 0; b < c_.bones.size(); ++b) {
            const std::string& name = c_.bones[b];
            // The object itself is tried first, so a controller can animate the object that
            // carries the Animator by naming it.
            Object* bone = self.name() == name ? &self : self.findDeep(name);
            if (bone == nullptr) {
                if (firstTime("bone:", c_.name, self.name(), name))
                    log("animator \"", self.name(), "\": controller \"", c_.name, "\" animates bone \"", name,
                        "\", which is not under it");
                // The empty entry holds the place, so that index b keeps meaning the same bone
                // here, in the controller and in the rest pose.
                r_.pose.bones.emplace_back();
                continue;
            }
            r_.pose.bones.emplace_back(bone);
            r_.pose.restRotation[b] = bone->localRotation();
            r_.pose.restPosition[b] = bone->localPosition();
        }
    }

    void writePose() {
        for (size_t b = 0; b < r_.pose.bones.size(); ++b) {
            Object* bone = r_.pose.bones[b].get();
            // A bone that was not found, or was destroyed since binding, is passed over. Channels
            // not marked as animated are not written, so what other code sets there stays.
            if (bone == nullptr) continue;
            if (r_.pose.animatesRotation[b]) bone->setLocalRotation(r_.pose.rotation[b]);
            if (r_.pose.animatesPosition[b]) bone->setLocalPosition(r_.pose.position[b]);
        }
    }

    AnimatorStateInfo info(int layer, int state, float time) const {
        return stateInfo(c_, r_.values, layer, state, time, a_.speed_);
    }

    template <typename Call>
    void callBehaviours(int layer, int state, float time, Call call) {
        // -1 stands for no state, as when play() comes before the layer's first step or while no
        // blend runs; the exit call for it ends here.
        if (state < 0) return;
        const auto& behaviours = r_.behaviours[size_t(layer)][size_t(state)];
        if (behaviours.empty()) return;  // most states have none: no need to weigh their blends
        const AnimatorStateInfo i = info(layer, state, time);
        for (const auto& b : behaviours) call(*b, i);
    }
    void enter(int layer, int state, float time) {
        callBehaviours(layer, state, time, [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.onStateEnter(a_, i, layer); });
    }
    void update(int layer, int state, float time) {
        callBehaviours(layer, state, time, [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.onStateUpdate(a_, i, layer); });
    }
    void exit(int layer, int state, float time) {
        callBehaviours(layer, state, time, [&](StateBehaviour& b, const AnimatorStateInfo& i) { b.onStateExit(a_, i, layer); });
    }

    // Advances one state by the frame and fires the events its clips pass.
    float advanceState(int layer, int state, float& time, bool fresh, float dt) {
        const AnimatorState& s = c_.layers[size_t(layer)].states[size_t(state)];
        // Nothing below changes the parameters before the events fire, so one weighing of the
        // blend gives both the length and the clip whose events fire.
        const StatePass pass = statePass(c_, s, r_.values);
        const float length = pass.length;
        float speed = a_.speed_ * s.speed;
        if (s.speedParameter >= 0) speed *= r_.values[size_t(s.speedParameter)];
        // The event test below leaves out its lower end, so a state just entered starts a hair
        // earlier. Otherwise an event at the very time where it begins, such as 0, would be
        // missed.
        const float before = fresh ? time - 1e-6f : time;
        // time counts lengths of the state, not seconds: a frame of 0.1 seconds at speed 2 in a
        // state 0.5 seconds long adds 0.4. Backward play is held at 0 by the check that follows.
        time += dt * speed / length;
        // A speed parameter the game set to NaN or infinity must not carry the state off.
        if (!(time >= 0.0f) || !std::isfinite(time)) time = 0.0f;
        fireEvents(c_.clips[size_t(pass.eventClip)].clip, before, time, s.loop);
        return before;
    }

    void fireEvents(const AnimationClip& clip, float before, float after, bool loop) {
        // Events fire when they lie after `before` and up to and including `after`, so successive
        // steps neither repeat nor miss one. Standing still or running backwards fires none.
        if (clip.events.empty() || after <= before) return;
        if (!loop) {
            for (const AnimationEvent& e : clip.events) {
                const float at = e.time / clip.length;
                if (before < at && at <= after) invoke(e.method);
            }
            return;
        }
        // Each pass of a looping clip fires its events once; a huge step still fires a few.
        const double firstPass = std::floor(std::max(double(before), 0.0));
        // From 0.9 to 2.1 the passes 0, 1 and 2 are looked at; an event a quarter into the clip
        // falls at 0.25, 1.25 and 2.25, and only 1.25 fires. Adding 4 limits one step to five
        // passes.
        const double lastPass = std::min(std::floor(double(after)), firstPass + 4.0);
        for (double pass = firstPass; pass <= lastPass; ++pass) {
            for (const AnimationEvent& e : clip.events) {
                const float at = float(pass) + e.time / clip.length;
                if (before < at && at <= after) invoke(e.method);
            }
        }
    }

    void invoke(const std::string& method) {
        Object& self = a_.object();
        // The components are gathered first, so a called method that adds one does not disturb the
        // loop; the new one does not get this event.
        std::vector<Component*> receivers;
        for (const auto& component : self.components()) receivers.push_back(component.get());
        bool received = false;
        for (Component* component : receivers) {
            // invokeMethod() stands left of the ||, so it runs for each enabled component even
            // after another has received the event.
            if (component->enabled()) received = component->invokeMethod(method) || received;
        }
        if (!received && firstTime("event:", c_.name, self.name(), method))
            log("animator \"", self.name(), "\": animation event \"", method, "\" has no receiver");
    }

    bool startTransition(int layer, const StateTransition& t) {
        LayerPlayback& p = r_.layers[size_t(layer)];
        // Starting a transition uses up the triggers it names, for the layers stepped after this
        // one too. This happens before enter(), so a trigger set again in onStateEnter() is kept.
        for (const TransitionCondition& cond : t.conditions) {
            if (c_.parameters[size_t(cond.parameter)].kind == ParameterKind::Trigger) r_.values[size_t(cond.parameter)] = 0.0f;
        }
        p.next = t.destination;
        // The destination runs on its own clock from the offset, while elapsed and duration
        // measure only the blend.
        p.nextTime = t.offset;
        p.nextFresh = true;
        p.elapsed = 0.0f;
        p.duration = t.duration;
        enter(layer, p.next, p.nextTime);
        return true;
    }

    void stepLayer(int layer, float dt) {
        const AnimatorLayer& def = c_.layers[size_t(layer)];
        LayerPlayback& p = r_.layers[size_t(layer)];
        // A play() request goes before everything else and switches without a blend, ending any
        // that was running. It is cleared and the new state put in place before the behaviours are
        // called, so they see the new state, and a play() they make on this layer is kept for its
        // next step.
        if (p.pendingPlay >= 0) {
            const int target = p.pendingPlay;
            p.pendingPlay = -1;
            const int old = p.current;
            const int oldNext = p.next;
            const float oldTime = p.time;
            const float oldNextTime = p.nextTime;
            p.current = target;
            p.time = p.pendingPlayTime;
            p.fresh = true;
            p.next = -1;
            exit(layer, old, oldTime);
            exit(layer, oldNext, oldNextTime);
            enter(layer, p.current, p.time);
        }
        // True on a layer's first step, unless a play() request handled above has already chosen a
        // state; the default state is then not entered at all.
        if (p.current < 0) {
            p.current = def.defaultState;
            p.time = 0.0f;
            p.fresh = true;
            enter(layer, p.current, p.time);
        }
        // 1. time and events
        const float before = advanceState(layer, p.current, p.time, p.fresh, dt);
        p.fresh = false;
        if (p.next >= 0) {
            advanceState(layer, p.next, p.nextTime, p.nextFresh, dt);
            p.nextFresh = false;
            // The blend follows the Animator's speed but not the states' own: at speed 2, a
            // duration of 0.5 passes in 0.25 seconds. The absolute value lets it finish during
            // backward play too.
            p.elapsed += dt * std::fabs(a_.speed_);
        }
        // 2. transitions. A running blend is interrupted only by an any-state transition (hit
        // reactions must not wait for a blend to end); the blend then completes at once.
        if (p.next >= 0) {
            for (const StateTransition& t : def.anyState) {
                // A transition into the state already being blended in is passed over; otherwise
                // it would start that blend again on each step for as long as its conditions held.
                if (t.destination == p.next || (!t.canTransitionToSelf && t.destination == p.current)) continue;
                if (!transitionAllowed(t, c_, r_.values, before, p.time, def.states[size_t(p.current)].loop)) continue;
                const int old = p.current;
                const float oldTime = p.time;
                // The state being blended in becomes the current one before the new transition
                // starts, so the new blend leads away from it and not from the older state.
                p.current = p.next;
                p.time = p.nextTime;
                p.next = -1;
                exit(layer, old, oldTime);
                if (t.destination != p.current || t.canTransitionToSelf) startTransition(layer, t);
                break;
            }
        } else {
            const bool loop = def.states[size_t(p.current)].loop;
            bool started = false;
            // Any-state transitions are tried before the state's own, and in both lists the first
            // one allowed wins, so their order is their priority.
            for (const StateTransition& t : def.anyState) {
                if (!t.canTransitionToSelf && t.destination == p.current) continue;
                if (transitionAllowed(t, c_, r_.values, before, p.time, loop)) {
                    started = startTransition(layer, t);
                    break;
                }
            }
            if (!started) {
                for (const StateTransition& t : def.states[size_t(p.current)].transitions) {
                    if (transitionAllowed(t, c_, r_.values, before, p.time, loop)) {
                        startTransition(layer, t);
                        break;
                    }
                }
            }
        }
        // 3. updates
        update(layer, p.current, p.time);
        // Updates come after the transitions, so a state that begins to blend in gets its enter
        // call and its first update in the same step.
        if (p.next >= 0) update(layer, p.next, p.nextTime);
        // 4. the end of a transition
        if (p.next >= 0 && p.elapsed >= p.duration) {
            const int old = p.current;
            const float oldTime = p.time;
            p.current = p.next;
            p.time = p.nextTime;
            // Since this follows the updates, a transition with a duration of 0 starts, updates
            // both states once and completes within one step. The fields are changed before
            // exit(), so a behaviour asking from onStateExit() finds the new state current and no
            // transition running.
            p.next = -1;
            exit(layer, old, oldTime);
        }
    }

    Animator& a_;
    const AnimatorController& c_;
    Animator::Runtime& r_;
};

void Animator::advance(float deltaTime) {
    if (!controller_ || !hasObject()) return;
    Runtime& r = runtime();
    // A behaviour or event that calls back into advance() is turned away, since an inner step
    // would move the layers the outer one is working on.
    if (r.advancing) return;
    r.advancing = true;
    // Keep the controller alive even if a behaviour swaps it out.
    std::shared_ptr<const AnimatorController> hold = controller_;
    AnimatorEvaluator(*this).run(deltaTime);
    r.advancing = false;
}

}  // namespace platform
