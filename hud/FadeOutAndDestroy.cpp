/*
 * Runs one sequence from onStart that lowers alpha by a step per frame, paints the sprite black at
 * that alpha, and finally destroys its own object.
 */
#include "hud/FadeOutAndDestroy.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/render/sprite_renderer.h"

namespace hud {

void FadeOutAndDestroy::onStart() { startSequence(fade()); }

platform::Sequence FadeOutAndDestroy::fade() {
    sr = object().getComponent<platform::SpriteRenderer>();
    while (alpha > 0.0f) {
        alpha = alpha - kStep;
        if (platform::SpriteRenderer* sprite = sr.get()) sprite->color = platform::Vec4(0.0f, 0.0f, 0.0f, alpha);
        co_await platform::nextFrame();
    }
    // Reached without a sprite too, since alpha falls regardless.
    scene().destroy(object());
}

}  // namespace hud
