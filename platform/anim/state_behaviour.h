#pragma once
// State behaviours: small objects attached, by name, to states of a controller. Each Animator
// makes its own instances, so a behaviour may keep per-character fields (timers).
//
// Call order, per layer, in layer order, every frame the Animator advances:
//   1. time advances and animation events of the playing clips fire;
//   2. transitions are checked; when one starts, the destination's onStateEnter runs;
//   3. onStateUpdate runs for the current state and then, during a transition, for the
//      destination;
//   4. when a transition ends (in the frame it starts when its blend time is 0), the source's
//      onStateExit runs, after the updates.
// An any-state transition may interrupt a running blend: the blend's source gets its
// onStateExit at once, then the new destination its onStateEnter (both in step 2).
// The default state's onStateEnter runs in the Animator's first frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Animator;
struct AnimatorState;

// What a query or a behaviour learns about a playing state.
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;  // null when the layer has no state
    int layer = 0;
    float normalizedTime = 0.0f;  // whole passes plus the fraction of the current one
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;

    // True for the state's short name ("P1JudoKillRight"), its path within the layer
    // ("Melee.P1JudoKillRight") or its full path with the layer ("Base Layer.Melee.P1JudoKillRight").
    bool isName(std::string_view name) const;
    int nameHash() const;
    int fullPathHash() const;
    const std::string& name() const;
    const std::string& path() const;
};

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void onStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void onStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

// Behaviours are registered by the game under the names controller files use. Registering a name
// again replaces the factory.
void registerStateBehaviour(const std::string& name, StateBehaviourFactory factory);
template <typename T>
void registerStateBehaviour(const std::string& name) {
    registerStateBehaviour(name, [] { return std::make_unique<T>(); });
}
// A new instance, or null when nothing is registered under the name.
std::unique_ptr<StateBehaviour> makeStateBehaviour(std::string_view name);

}  // namespace platform
