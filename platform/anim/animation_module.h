#pragma once
// The animation module: advances every enabled Animator of the scene in frame step 7, by scaled
// or real frame time as each Animator's update mode says, in the order the Animators were made.
#include <memory>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/handle.h"

namespace platform {

class Engine;
class Animator;

class AnimationModule : public EngineModule {
public:
    explicit AnimationModule(Engine& engine) : engine_(engine) {}

    void animate() override;
    void sceneUnloading(Scene& scene) override;

    // Animators sign in when they are created (templates never are).
    void add(Animator& animator);
    size_t animatorCount() const { return animators_.size(); }

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
};

// Adds the animation module to the engine; call once, in frame order with the other services.
AnimationModule& installAnimation(Engine& engine);

}  // namespace platform
