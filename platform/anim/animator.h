#pragma once
// The Animator component: plays a shared controller definition on the object it sits on. Bones
// are the scene objects under that object whose names the clips use. Parameters, layer weights,
// state times and behaviour instances are per Animator; the controller is shared and read-only.
// The animation module advances every enabled Animator in frame step 7.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/state_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

enum class AnimatorUpdateMode {
    Scaled,    // follows the time scale
    Unscaled,  // real time: keeps playing while the world is frozen
};

class Animator : public ComponentOf<Animator> {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // Copies the settings (controller, speed, update mode, layer weights); the copy starts in
    // its default states with default parameter values and its own behaviour instances.
    Animator(const Animator& other);
    ~Animator() override;

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // The stable identifier of a parameter name ("Jump"), the same for every controller.
    static int stringToHash(std::string_view name);

    // Parameters by name or identifier. Setting an unknown parameter (or one of another kind)
    // logs once and does nothing; reading one gives 0 / false.
    void setFloat(std::string_view name, float value);
    void setFloat(int id, float value);
    float getFloat(std::string_view name) const;
    float getFloat(int id) const;
    void setInteger(std::string_view name, int value);
    void setInteger(int id, int value);
    int getInteger(std::string_view name) const;
    int getInteger(int id) const;
    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(int id) const;
    // A trigger stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view name);
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    void resetTrigger(int id);
    bool hasParameter(int id) const;
    // A parameter's place among this animator's values, for a component that sets it every
    // frame (see ParameterSlots): -1, logged once, for an unknown name or one of another kind.
    // A place holds for the controller it was found in.
    int parameterSlot(std::string_view name, ParameterKind kind) const;
    // Sets the value at a place parameterSlot gave (bools and triggers as 1 or 0, integers as
    // their value); -1 does nothing.
    void setAtSlot(int slot, float value);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    int layerCount() const;
    int layerIndex(std::string_view name) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // During a transition the current state is still the source; the next state is the
    // destination.
    AnimatorStateInfo currentStateInfo(int layer) const;
    AnimatorStateInfo nextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    // Jumps to a state (short name, path or full path) without blending. The old state's exit
    // and the new state's enter run at the next advance. Unknown names log once.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);

    // The first behaviour instance of type T on any state, or null.
    template <typename T>
    T* getBehaviour() const;

    // One frame of animation: time, events, transitions, behaviours, then the pose is written to
    // the bones. The module calls this with the frame time of the update mode.
    void advance(float deltaTime);

    void onCreate() override;
    void onDestroy() override;

private:
    struct Runtime;
    Runtime& runtime() const {
        if (!runtime_) makeRuntime();
        return *runtime_;
    }
    void makeRuntime() const;
    int parameterFor(int id, ParameterKind kind, std::string_view name) const;
    void setValue(int id, std::string_view name, ParameterKind kind, float value);
    void setNamed(std::string_view name, ParameterKind kind, float value);
    float getValue(int id, ParameterKind kind) const;
    std::vector<StateBehaviour*> behavioursOf(int layer, int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Scaled;
    std::vector<float> layerWeights_;
    mutable std::unique_ptr<Runtime> runtime_;

    friend class AnimatorEvaluator;
};

}  // namespace platform

#include "platform/anim/animator_inl.h"
