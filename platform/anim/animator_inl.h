/*
 * Searches layer by layer, state by state, and returns the first behaviour that casts to T; the
 * result is null without a controller or a match.
 */
#pragma once
// Template members of Animator.
#include "platform/anim/animator.h"

namespace platform {

template <typename T>
T* Animator::getBehaviour() const {
    const AnimatorController* c = controller_.get();
    if (c == nullptr) return nullptr;
    for (size_t l = 0; l < c->layers.size(); ++l) {
        for (size_t s = 0; s < c->layers[l].states.size(); ++s) {
            for (StateBehaviour* b : behavioursOf(int(l), int(s))) {
                if (auto* found = dynamic_cast<T*>(b)) return found;
            }
        }
    }
    return nullptr;
}

}  // namespace platform
