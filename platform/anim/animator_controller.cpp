/*
 * Turns the JSON text of an animator controller into an AnimatorController whose names have become
 * indexes, and answers the lookups by name or hash made on the result. Loading reads the file,
 * parses the JSON and hands it to a parser that fills the controller in a fixed order: clips, the
 * bones they use, parameters, then layers. That order matters because each stage resolves names
 * against the earlier ones, and inside a layer transitions wait until its states are known. The
 * first error stops everything: each step returns false up the chain, the message stays in the
 * parser, and the caller gets that text with no controller.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/clip_file.h"

namespace platform {

using nlohmann::json;

// Starts from the FNV offset basis, then for each byte does the xor first and the multiply second,
// wrapping modulo 2^32. The empty text returns the basis itself, which as a signed int is
// -2128831035, so a negative identifier is perfectly normal and must not be read as "not found".
int animatorHash(std::string_view name) {
    // FNV-1a: the same text gives the same identifier in every run and build.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast to an unsigned byte keeps non-ASCII text stable: where char is signed, a byte
        // such as 0xC3 would otherwise sign-extend and flip the upper 24 bits too, giving other
        // identifiers than on platforms with unsigned char.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return int(h);
}

// Maps a name hash to a place in the parameters list, or -1 if nothing was declared under it.
// Transition conditions, blends and speed parameters store this place, so the list must keep its
// order after parsing.
int AnimatorController::parameterIndex(int hash) const {
    auto it = parameterByHash.find(hash);
    return it != parameterByHash.end() ? it->second : -1;
}

int AnimatorController::layerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName) return int(i);
    }
    return -1;
}

// Looks in two passes so that an exact path or full path in any state beats a short name. With
// states "Air.Jump" at 0 and "Jump" at 1, asking for "Jump" gives 1; a single pass testing all
// three names would stop at 0. A layer out of range gives -1.
int AnimatorController::stateIndex(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& states = layers[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].path == stateName || states[i].fullPath == stateName) return int(i);
    }
    // Short names may repeat across sub-state machines, as in "Ground.Idle" and "Air.Idle"; the
    // state listed first in the file wins.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return int(i);
    }
    return -1;
}

namespace {

// Builds the controller and remembers where in the file it is, so every error names its field.
class ControllerParser {
public:
    ControllerParser(const std::string& source, const std::string& clipFolder) : source_(source), clipFolder_(clipFolder) {}

    bool parse(const json& doc, AnimatorController& out);
    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can write "return fail(...)" and stop in one step. The text
    // reads source, field, problem, for example "hero.json: parameters[2].type: expected float,
    // int, bool or trigger".
    bool fail(const std::string& where, const std::string& what) {
        error_ = source_ + ": " + where + ": " + what;
        return false;
    }
    bool parseParameters(const json& list, AnimatorController& c);
    bool parseLayer(const json& item, const std::string& where, AnimatorController& c, AnimatorLayer& layer);
    bool parseState(const json& item, const std::string& where, const AnimatorController& c, AnimatorState& state);
    bool parseMotion(const json& item, const std::string& where, const AnimatorController& c, Motion& motion);
    bool parseTransitions(const json& list, const std::string& where, const AnimatorController& c, const AnimatorLayer& layer,
                          const std::vector<std::pair<std::string, std::string>>& machines, std::vector<StateTransition>& out,
                          bool anyState);
    // Matches the exact clip name and gives its place in the controller's clips, or -1. It works
    // only once parse has bound the clips; names are unique by then, so there is at most one
    // match.
    int clipIndex(const AnimatorController& c, const std::string& name) const {
        for (size_t i = 0; i < c.clips.size(); ++i) {
            if (c.clips[i].clip.name == name) return int(i);
        }
        return -1;
    }
    // Gives -1 alike for a value that is not a text, an unknown name and a parameter of another
    // kind; the callers turn each of these into one error on their own field.
    int floatParameter(const AnimatorController& c, const json& name) const {
        if (!name.is_string()) return -1;
        int index = c.parameterIndex(animatorHash(name.get<std::string>()));
        if (index < 0 || c.parameters[size_t(index)].kind != ParameterKind::Float) return -1;
        return index;
    }

    std::string source_;
    std::string clipFolder_;
    // Holds the first problem met, since every step returns as soon as one fails. It has meaning
    // only after parse has returned false.
    std::string error_;
};

// Appends each parameter and records its place by hash. Declaration order is the order of the
// places, so the first entry is 0, the second 1, and so on.
bool ControllerParser::parseParameters(const json& list, AnimatorController& c) {
    if (!list.is_array()) return fail("parameters", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "parameters[" + std::to_string(i) + "]";
        const json& p = list[i];
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
            return fail(where + ".name", "expected a non-empty text");
        AnimatorParameter param;
        param.name = p["name"].get<std::string>();
        param.hash = animatorHash(param.name);
        const std::string type = p.value("type", std::string());
        if (type == "float") {
            param.kind = ParameterKind::Float;
        } else if (type == "int") {
            param.kind = ParameterKind::Int;
        } else if (type == "bool") {
            param.kind = ParameterKind::Bool;
        } else if (type == "trigger") {
            param.kind = ParameterKind::Trigger;
        } else {
            return fail(where + ".type", "expected float, int, bool or trigger");
        }
        // All four kinds share one float as default: true becomes 1, false 0, and an int its value
        // as a float. Without a "default" key the value from AnimatorParameter stays.
        if (p.contains("default")) {
            const json& d = p["default"];
            if (param.kind == ParameterKind::Bool || param.kind == ParameterKind::Trigger) {
                if (!d.is_boolean()) return fail(where + ".default", "expected true or false");
                param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            } else if (param.kind == ParameterKind::Int) {
                if (!d.is_number_integer()) return fail(where + ".default", "expected a whole number");
                param.defaultValue = float(d.get<int>());
            } else {
                if (!d.is_number() || !std::isfinite(d.get<double>())) return fail(where + ".default", "expected a number");
                param.defaultValue = d.get<float>();
            }
        }
        // The check is on the hash, not the text, so two different names that happen to collide
        // are refused here as well. That keeps each identifier tied to exactly one parameter.
        if (c.parameterByHash.count(param.hash) != 0) return fail(where + ".name", "\"" + param.name + "\" is declared twice");
        c.parameterByHash[param.hash] = int(c.parameters.size());
        c.parameters.push_back(std::move(param));
    }
    return true;
}

// Fills the motion from either a single clip or a blend of clips; if both keys are present, "clip"
// wins and "blend" is not looked at. Clips and parameters are stored as indexes, so both lists in
// the controller must be complete before this runs.
bool ControllerParser::parseMotion(const json& item, const std::string& where, const AnimatorController& c, Motion& motion) {
    if (item.contains("clip")) {
        const int clip = item["clip"].is_string() ? clipIndex(c, item["clip"].get<std::string>()) : -1;
        if (clip < 0) return fail(where + ".clip", "no clip named " + item["clip"].dump());
        motion.kind = Motion::Kind::Clip;
        motion.clip = clip;
        return true;
    }
    if (!item.contains("blend") || !item["blend"].is_object()) return fail(where, "expected \"clip\" or \"blend\"");
    const json& blend = item["blend"];
    const std::string bw = where + ".blend";
    // The key decides the shape: "parameter" makes a 1D blend and "parameters" a 2D one. The kind
    // is set before the children are read, because it decides whether each child needs a threshold
    // or a position.
    if (blend.contains("parameter")) {
        motion.kind = Motion::Kind::Blend1D;
        motion.parameterX = floatParameter(c, blend["parameter"]);
        if (motion.parameterX < 0) return fail(bw + ".parameter", "expected the name of a float parameter");
    } else if (blend.contains("parameters")) {
        const json& ps = blend["parameters"];
        if (!ps.is_array() || ps.size() != 2) return fail(bw + ".parameters", "expected two float parameter names");
        motion.kind = Motion::Kind::Blend2D;
        if (blend.contains("mode")) {
            // Without a mode the 2D blend stays cartesian. A mode that is not a text equals
            // neither word, so it ends in the error as well.
            const json& mode = blend["mode"];
            if (mode == "directional") {
                motion.kind = Motion::Kind::Blend2DDirectional;
            } else if (mode != "cartesian") {
                return fail(bw + ".mode", "expected \"cartesian\" or \"directional\"");
            }
        }
        motion.parameterX = floatParameter(c, ps[0]);
        motion.parameterY = floatParameter(c, ps[1]);
        if (motion.parameterX < 0 || motion.parameterY < 0) return fail(bw + ".parameters", "expected two float parameter names");
    } else {
        return fail(bw, "expected \"parameter\" (1D) or \"parameters\" (2D)");
    }
    if (!blend.contains("children") || !blend["children"].is_array() || blend["children"].empty())
        return fail(bw + ".children", "expected a non-empty list");
    const json& children = blend["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        const std::string cw = bw + ".children[" + std::to_string(i) + "]";
        const json& ch = children[i];
        if (!ch.is_object()) return fail(cw, "expected an object");
        BlendChild child;
        // The contains test must come first: indexing a const JSON object with a missing key is
        // undefined in nlohmann::json, not a null result.
        child.clip = ch.contains("clip") && ch["clip"].is_string() ? clipIndex(c, ch["clip"].get<std::string>()) : -1;
        if (child.clip < 0) return fail(cw + ".clip", "no clip named " + (ch.contains("clip") ? ch["clip"].dump() : "(none)"));
        if (motion.kind == Motion::Kind::Blend1D) {
            if (!ch.contains("threshold") || !ch["threshold"].is_number()) return fail(cw + ".threshold", "expected a number");
            child.threshold = ch["threshold"].get<float>();
        } else {
            // A missing position becomes a null value, kept alive by the const reference, and then
            // fails the array test below with the same error as a malformed one.
            const json& pos = ch.contains("position") ? ch["position"] : json();
            if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() || !pos[1].is_number())
                return fail(cw + ".position", "expected [x, y]");
            child.position = Vec2(pos[0].get<float>(), pos[1].get<float>());
            // The direction from the origin in radians, within -pi to pi: position [0, 1] gives
            // about 1.571 and [1, 0] gives 0. It is filled for both 2D modes.
            child.angle = std::atan2(child.position.y, child.position.x);
        }
        motion.children.push_back(child);
    }
    // Puts 1D children in ascending threshold order whatever the file's order: 1, 0, 0.5 becomes
    // 0, 0.5, 1. The stable sort keeps children with equal thresholds in file order. 2D children
    // keep the order of the file.
    if (motion.kind == Motion::Kind::Blend1D) {
        std::stable_sort(motion.children.begin(), motion.children.end(),
                         [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    }
    return true;
}

bool ControllerParser::parseState(const json& item, const std::string& where, const AnimatorController& c, AnimatorState& state) {
    if (!item.is_object()) return fail(where, "expected an object");
    if (!parseMotion(item, where, c, state.motion)) return false;
    // A blend takes its looping from its first child, and parseMotion guarantees there is one. For
    // a 1D blend this is the child after sorting: with "run" at 1 listed before "idle" at 0, the
    // loop flag comes from "idle".
    const int firstClip = state.motion.kind == Motion::Kind::Clip ? state.motion.clip : state.motion.children.front().clip;
    state.loop = c.clips[size_t(firstClip)].clip.loop;
    if (item.contains("speed")) {
        // Any finite number passes, including zero and negative speeds.
        if (!item["speed"].is_number() || !std::isfinite(item["speed"].get<double>()))
            return fail(where + ".speed", "expected a number");
        state.speed = item["speed"].get<float>();
    }
    if (item.contains("speedParameter")) {
        state.speedParameter = floatParameter(c, item["speedParameter"]);
        if (state.speedParameter < 0) return fail(where + ".speedParameter", "expected the name of a float parameter");
    }
    if (item.contains("behaviours")) {
        const json& list = item["behaviours"];
        if (!list.is_array()) return fail(where + ".behaviours", "expected a list of names");
        for (const json& b : list) {
            if (!b.is_string() || b.get<std::string>().empty()) return fail(where + ".behaviours", "expected a list of names");
            state.behaviours.push_back(b.get<std::string>());
        }
    }
    return true;
}

// Reads one list of transitions, either a state's own or the layer's any-state list, and appends
// each to out. Destinations are looked up in layer.states, so all states of the layer must already
// be there, and machines must hold their final entry states.
bool ControllerParser::parseTransitions(const json& list, const std::string& where, const AnimatorController& c,
                                        const AnimatorLayer& layer,
                                        const std::vector<std::pair<std::string, std::string>>& machines,
                                        std::vector<StateTransition>& out, bool anyState) {
    if (!list.is_array()) return fail(where, "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string tw = where + "[" + std::to_string(i) + "]";
        const json& t = list[i];
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) return fail(tw + ".to", "expected a state name");
        StateTransition tr;
        std::string to = t["to"].get<std::string>();
        // A transition into a sub-state machine enters its default state.
        for (const auto& [machine, entry] : machines) {
            if (machine == to) to = entry;
        }
        tr.destination = -1;
        // Only the path within the layer counts here; short names and full paths with the layer
        // name are not accepted, unlike in stateIndex.
        for (size_t s = 0; s < layer.states.size(); ++s) {
            if (layer.states[s].path == to) tr.destination = int(s);
        }
        if (tr.destination < 0) return fail(tw + ".to", "no state or machine named \"" + to + "\"");
        // An absent key counts as success and leaves the field's default. A present one must be
        // finite and no less than low, so a duration of -0.5 is refused.
        auto number = [&](const char* key, float& field, float low) {
            if (!t.contains(key)) return true;
            if (!t[key].is_number() || !std::isfinite(t[key].get<double>()) || t[key].get<float>() < low)
                return fail(tw + "." + key, "expected a number of at least " + std::to_string(int(low)));
            field = t[key].get<float>();
            return true;
        };
        if (!number("duration", tr.duration, 0.0f) || !number("offset", tr.offset, 0.0f)) return false;
        // The flag follows the presence of the key, not its value, so an exit time of 0 still
        // counts as having one.
        if (t.contains("exitTime")) {
            tr.hasExitTime = true;
            if (!number("exitTime", tr.exitTime, 0.0f)) return false;
        }
        // Read only for any-state transitions; on a state's own transitions the key is ignored.
        if (anyState && t.contains("canTransitionToSelf")) tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
        if (t.contains("conditions")) {
            const json& conds = t["conditions"];
            if (!conds.is_array()) return fail(tw + ".conditions", "expected a list");
            for (size_t k = 0; k < conds.size(); ++k) {
                const std::string cw = tw + ".conditions[" + std::to_string(k) + "]";
                const json& cond = conds[k];
                if (!cond.is_array() || cond.size() < 2 || !cond[0].is_string() || !cond[1].is_string())
                    return fail(cw, "expected [parameter, test] or [parameter, test, value]");
                TransitionCondition tc;
                tc.parameter = c.parameterIndex(animatorHash(cond[0].get<std::string>()));
                if (tc.parameter < 0) return fail(cw, "no parameter named " + cond[0].dump());
                const ParameterKind kind = c.parameters[size_t(tc.parameter)].kind;
                const std::string mode = cond[1].get<std::string>();
                // The kind limits the tests: floats take > and <, ints also == and !=, bools take
                // "true" and "false", and triggers only "true". For example, ["Speed", ">", 0.1]
                // fits a float Speed, while ["Speed", "==", 1] is refused.
                const bool numeric = kind == ParameterKind::Float || kind == ParameterKind::Int;
                if (mode == "true" && !numeric) {
                    tc.mode = ConditionMode::If;
                } else if (mode == "false" && kind == ParameterKind::Bool) {
                    tc.mode = ConditionMode::IfNot;
                } else if (mode == ">" && numeric) {
                    tc.mode = ConditionMode::Greater;
                } else if (mode == "<" && numeric) {
                    tc.mode = ConditionMode::Less;
                } else if (mode == "==" && kind == ParameterKind::Int) {
                    tc.mode = ConditionMode::Equals;
                } else if (mode == "!=" && kind == ParameterKind::Int) {
                    tc.mode = ConditionMode::NotEqual;
                } else {
                    return fail(cw, "test \"" + mode + "\" does not fit parameter " + cond[0].dump());
                }
                // Numeric tests need exactly three items. Bool and trigger tests carry their
                // meaning in the mode, so no threshold is read for them.
                if (numeric) {
                    if (cond.size() != 3 || !cond[2].is_number()) return fail(cw, "expected a value to compare with");
                    tc.threshold = cond[2].get<float>();
                }
                tr.conditions.push_back(tc);
            }
        }
        // One of the two is enough, but with neither there would be nothing to say when the
        // transition starts. A duration or offset alone does not count.
        if (!tr.hasExitTime && tr.conditions.empty()) return fail(tw, "needs conditions or an exit time");
        out.push_back(std::move(tr));
    }
    return true;
}

// Builds a layer in steps that depend on each other: all states, then the machines and their
// entries, then the default state, and only then the transitions, which may point to states listed
// later in the file. The mask comes last and needs the controller's complete bone list.
bool ControllerParser::parseLayer(const json& item, const std::string& where, AnimatorController& c, AnimatorLayer& layer) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) return fail(where + ".name", "expected a text");
    layer.name = item["name"].get<std::string>();
    const std::string lw = "layer \"" + layer.name + "\"";
    if (item.contains("weight")) {
        if (!item["weight"].is_number()) return fail(lw + ".weight", "expected a number");
        layer.weight = clamp01(item["weight"].get<float>());
    }
    if (!item.contains("states") || !item["states"].is_array() || item["states"].empty())
        return fail(lw + ".states", "expected a non-empty list");
    const json& states = item["states"];
    std::vector<std::pair<std::string, std::string>> machines;
    for (size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            return fail(lw + ".states[" + std::to_string(i) + "].name", "expected a text");
        AnimatorState state;
        state.path = s["name"].get<std::string>();
        // For layer "Base" and the name "Air.Jump.Rise", the path is that whole text, the short
        // name is "Rise" and the full path is "Base.Air.Jump.Rise". Each gets its own hash.
        const size_t dot = state.path.rfind('.');
        state.name = dot == std::string::npos ? state.path : state.path.substr(dot + 1);
        state.fullPath = layer.name + "." + state.path;
        state.nameHash = animatorHash(state.name);
        state.pathHash = animatorHash(state.path);
        state.fullPathHash = animatorHash(state.fullPath);
        // Only the path must be unique within the layer; equal short names in different machines
        // are allowed.
        for (const AnimatorState& other : layer.states) {
            if (other.path == state.path) return fail(lw + ".state \"" + state.path + "\"", "declared twice");
        }
        if (!parseState(s, lw + ".state \"" + state.path + "\"", c, state)) return false;
        // Every prefix of a dotted path names a sub-state machine; its first state is its entry
        // unless the layer says otherwise.
        for (size_t p = state.path.find('.'); p != std::string::npos; p = state.path.find('.', p + 1)) {
            // "Air.Jump.Rise" yields the machines "Air" and then "Air.Jump", both entered through
            // that state. A later "Air.Fall" finds "Air" already known and leaves its entry alone,
            // so the order of states in the file matters.
            const std::string machine = state.path.substr(0, p);
            bool known = false;
            for (const auto& m : machines) known = known || m.first == machine;
            if (!known) machines.emplace_back(machine, state.path);
        }
        layer.states.push_back(std::move(state));
    }
    // Replaces the entry of machines already found through the dotted paths; a machine without any
    // state cannot be declared here. The entry is a path within the layer, so "Air.Fall" rather
    // than "Fall".
    if (item.contains("machines")) {
        const json& list = item["machines"];
        if (!list.is_array()) return fail(lw + ".machines", "expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& m = list[i];
            const std::string mw = lw + ".machines[" + std::to_string(i) + "]";
            if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !m.contains("defaultState") ||
                !m["defaultState"].is_string())
                return fail(mw, "expected {\"name\", \"defaultState\"}");
            const std::string name = m["name"].get<std::string>();
            const std::string entry = m["defaultState"].get<std::string>();
            bool found = false;
            for (auto& known : machines) {
                if (known.first == name) {
                    known.second = entry;
                    found = true;
                }
            }
            if (!found) return fail(mw + ".name", "no state lies in a machine named \"" + name + "\"");
            bool entryExists = false;
            for (const AnimatorState& s : layer.states) entryExists = entryExists || s.path == entry;
            if (!entryExists) return fail(mw + ".defaultState", "no state named \"" + entry + "\"");
        }
    }
    // The first state in the file is the default unless the layer names another by its path within
    // the layer.
    layer.defaultState = 0;
    if (item.contains("defaultState")) {
        const std::string name = item["defaultState"].is_string() ? item["defaultState"].get<std::string>() : "";
        int found = -1;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            if (layer.states[s].path == name) found = int(s);
        }
        if (found < 0) return fail(lw + ".defaultState", "no state named \"" + name + "\"");
        layer.defaultState = found;
    }
    // A second walk over the same list, now that every state exists. The index fits both lists
    // because the first walk added exactly one state for each item or failed.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = layer.states[i];
        if (states[i].contains("transitions")) {
            std::vector<StateTransition> list;
            if (!parseTransitions(states[i]["transitions"], lw + ".state \"" + state.path + "\".transitions", c, layer, machines,
                                  list, false))
                return false;
            state.transitions = std::move(list);
        }
    }
    if (item.contains("anyState") &&
        !parseTransitions(item["anyState"], lw + ".anyState", c, layer, machines, layer.anyState, true))
        return false;
    if (item.contains("mask")) {
        const json& mask = item["mask"];
        if (!mask.is_array()) return fail(lw + ".mask", "expected a list of bone names");
        // One flag for each of the controller's bones, in the same order. Bones not named stay
        // false, so an empty list masks out every bone.
        layer.boneMask.assign(c.bones.size(), false);
        for (const json& bone : mask) {
            auto it = bone.is_string() ? std::find(c.bones.begin(), c.bones.end(), bone.get<std::string>()) : c.bones.end();
            if (it == c.bones.end()) return fail(lw + ".mask", "no clip animates a bone named " + bone.dump());
            layer.boneMask[size_t(it - c.bones.begin())] = true;
        }
        layer.maskBits = 0;
        // Repeats the flags as bits for the first 64 bones: bones 0 and 2 give the value 5. Later
        // bones appear only in boneMask, as a shift of 64 or more on a 64-bit value is undefined.
        for (size_t b = 0; b < layer.boneMask.size() && b < 64; ++b) {
            if (layer.boneMask[b]) layer.maskBits |= uint64_t(1) << b;
        }
    }
    return true;
}

// Fills the controller from the top-level object. After a failure it may be partly filled, so it
// must be used only when this returns true.
bool ControllerParser::parse(const json& doc, AnimatorController& c) {
    if (!doc.is_object()) return fail("(top)", "expected an object");
    c.name = doc.value("name", std::string());
    if (c.name.empty()) return fail("name", "expected a non-empty text");
    c.source = source_;
    std::vector<AnimationClip> clips;
    if (doc.contains("clipFiles")) {
        const json& files = doc["clipFiles"];
        if (!files.is_array()) return fail("clipFiles", "expected a list of file names");
        for (const json& f : files) {
            if (!f.is_string()) return fail("clipFiles", "expected a list of file names");
            // File names are taken relative to the clip folder: "walk.json" with the folder "anim"
            // becomes "anim/walk.json". With an empty folder the name is used as it stands.
            const std::string path = clipFolder_.empty() ? f.get<std::string>() : clipFolder_ + "/" + f.get<std::string>();
            ClipFileLoad load = loadClipFile(path);
            if (!load.error.empty()) {
                error_ = load.error;
                return false;
            }
            for (auto& clip : load.clips) clips.push_back(std::move(clip));
        }
    }
    if (doc.contains("clips") && !parseClips(doc["clips"], source_, clips, error_)) return false;
    // Runs over the clips from files and the inline ones together, because clipIndex finds clips
    // by name alone and a repeated name would hide the later clip.
    for (size_t i = 0; i < clips.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (clips[i].name == clips[j].name) return fail("clip \"" + clips[i].name + "\"", "defined twice");
        }
    }
    for (auto& clip : clips) {
        BoundClip bound;
        // Gives every bone one index across all clips, in order of first appearance. If one clip
        // moves hips and spine and the next spine and arm, the bones are hips, spine, arm, and the
        // second clip's trackBones are 1 and 2. Entry k of trackBones belongs to track k.
        for (const BoneTrack& track : clip.tracks) {
            auto it = std::find(c.bones.begin(), c.bones.end(), track.bone);
            if (it == c.bones.end()) {
                c.bones.push_back(track.bone);
                bound.trackBones.push_back(int(c.bones.size()) - 1);
            } else {
                bound.trackBones.push_back(int(it - c.bones.begin()));
            }
        }
        // The move has to follow the loop above, which still reads the clip's tracks.
        bound.clip = std::move(clip);
        c.clips.push_back(std::move(bound));
    }
    // Collects a bit for each bone the clip has rotation keys for. Bones from index 64 on get no
    // bit, as in the layer mask.
    for (BoundClip& bound : c.clips) {
        for (size_t k = 0; k < bound.clip.tracks.size(); ++k) {
            if (!bound.clip.tracks[k].rotations.empty() && bound.trackBones[k] < 64)
                bound.rotationBones |= uint64_t(1) << bound.trackBones[k];
        }
    }
    if (doc.contains("parameters") && !parseParameters(doc["parameters"], c)) return false;
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
        return fail("layers", "expected a non-empty list");
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        AnimatorLayer layer;
        if (!parseLayer(doc["layers"][i], "layers[" + std::to_string(i) + "]", c, layer)) return false;
        c.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace

// Returns either a controller or an error text. The controller is handed over only after the whole
// parse succeeds; otherwise the partly built one is dropped and the result carries just the
// message.
ControllerLoad parseAnimatorController(std::string_view text, const std::string& sourceName, const std::string& clipFolder) {
    ControllerLoad result;
    // The last argument turns off exceptions for malformed text; the parser then returns a
    // discarded value, which the next check turns into an error.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = sourceName + ": not valid JSON";
        return result;
    }
    auto controller = std::make_shared<AnimatorController>();
    ControllerParser parser(sourceName, clipFolder);
    if (!parser.parse(doc, *controller)) {
        result.error = parser.error();
        return result;
    }
    result.controller = std::move(controller);
    return result;
}

// Reads the whole file and uses its path as the source name in errors. Clip files are looked for
// beside it: "anim/hero.json" gives the folder "anim", and a bare "hero.json" gives ".".
ControllerLoad loadAnimatorController(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {nullptr, path + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return parseAnimatorController(text.str(), path, folder);
}

}  // namespace platform
