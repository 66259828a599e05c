/*
 * Keeps handles to the scene's animators and, on each animate() call, advances those that are
 * active and enabled. Dead handles met on the way are swept out afterwards.
 */
#include "platform/anim/animation_module.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace platform {

void AnimationModule::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationModule::animate() {
    const Time& time = engine_.time();
    // Animators made by behaviours or events during this pass start next frame.
    const size_t count = animators_.size();
    // Removal waits for the end of the loop, because erasing inside it would shift the entries
    // still to be visited and make count wrong.
    bool anyGone = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].get();
        if (animator == nullptr) {
            anyGone = true;
            continue;
        }
        if (!animator->isActiveAndEnabled()) continue;
        const float dt = animator->updateMode() == AnimatorUpdateMode::Unscaled ? time.unscaledDeltaTime() : time.deltaTime();
        animator->advance(dt);
    }
    if (anyGone) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                         animators_.end());
    }
}

void AnimationModule::sceneUnloading(Scene& /*scene*/) { animators_.clear(); }

AnimationModule& installAnimation(Engine& engine) {
    // A second call returns the module already there, so animators are not split between two.
    if (AnimationModule* existing = engine.service<AnimationModule>()) return *existing;
    return engine.addModule(std::make_unique<AnimationModule>(engine));
}

}  // namespace platform
