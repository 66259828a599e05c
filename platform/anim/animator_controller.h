#pragma once
// An animation controller definition: parameters, layers of states (some inside sub-state
// machines), transitions and the clips they play. It is built once from a JSON asset and shared,
// read-only, by every Animator that uses it; all per-character state lives in the Animator.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace platform {

enum class ParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    ParameterKind kind = ParameterKind::Float;
    float defaultValue = 0.0f;  // ints and bools are held as floats (0 or 1 for bools)
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct StateTransition {
    int destination = 0;    // state index within the layer
    float duration = 0.0f;  // seconds of blending
    bool hasExitTime = false;
    float exitTime = 0.0f;             // normalised time of the source state
    float offset = 0.0f;               // normalised start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<TransitionCondition> conditions;
};

struct BlendChild {
    int clip = 0;
    float threshold = 0.0f;  // 1D blends
    Vec2 position{0.0f};     // 2D blends
    float angle = 0.0f;      // directional blends: atan2(position.y, position.x), set with the position
};

// What a state plays: one clip, or a blend of clips along one or two parameters.
struct Motion {
    // Blend2D places clips freely on the plane of two parameters; Blend2DDirectional uses only
    // the direction of the parameter pair (aim vectors of any length).
    enum class Kind { Clip, Blend1D, Blend2D, Blend2DDirectional };
    Kind kind = Kind::Clip;
    int clip = 0;
    int parameterX = -1;
    int parameterY = -1;
    std::vector<BlendChild> children;  // 1D: sorted by threshold
};

struct AnimatorState {
    std::string name;      // short name: "P1JudoKillRight"
    std::string path;      // within the layer: "Melee.P1JudoKillRight"
    std::string fullPath;  // with the layer: "Base Layer.Melee.P1JudoKillRight"
    int nameHash = 0;
    int pathHash = 0;
    int fullPathHash = 0;
    Motion motion;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    bool loop = false;
    std::vector<std::string> behaviours;  // registered behaviour names (state_behaviour.h)
    std::vector<StateTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<StateTransition> anyState;
    std::vector<bool> boneMask;  // per controller bone; empty: every bone its clips animate
    uint64_t maskBits = ~0ull;   // the mask's first 64 bones as bits (all set without a mask)
};

// A clip with its tracks resolved to the controller's bone table.
struct BoundClip {
    AnimationClip clip;
    std::vector<int> trackBones;  // bone index of each track
    uint64_t rotationBones = 0;   // bit b: a track keys the rotation of bone b (of the first 64)
};

struct AnimatorController {
    std::string name;
    std::string source;  // the file it came from, for log lines
    std::vector<AnimatorParameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    std::vector<BoundClip> clips;
    std::vector<std::string> bones;  // every bone any clip animates
    std::vector<AnimatorLayer> layers;

    int parameterIndex(int hash) const;
    int layerIndex(std::string_view layerName) const;
    // A state by short name, path or full path; -1 when absent.
    int stateIndex(int layer, std::string_view stateName) const;
};

struct ControllerLoad {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;  // one line naming the file and the field; empty on success
};

// Reads a controller file. Clip files it lists are read relative to its folder.
ControllerLoad loadAnimatorController(const std::string& path);
// Builds a controller from JSON text (sourceName is used in errors; clipFolder resolves the
// "clipFiles" list).
ControllerLoad parseAnimatorController(std::string_view text, const std::string& sourceName, const std::string& clipFolder = {});

// The stable identifier of a parameter or state name.
int animatorHash(std::string_view name);

}  // namespace platform
