#pragma once
// A sprite that fades to black and then removes its object, about 100 frames after it appears
// (the scuffs a shot leaves on the practice targets).
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class SpriteRenderer;
}

namespace hud {

class FadeOutAndDestroy : public platform::ComponentOf<FadeOutAndDestroy> {
public:
    static constexpr float kStep = 0.01f;  // alpha lost per frame

    platform::Ref<platform::SpriteRenderer> sr;  // its own object's sprite
    float alpha = 1.0f;

    void onStart() override;
    platform::Sequence fade();
};

}  // namespace hud
