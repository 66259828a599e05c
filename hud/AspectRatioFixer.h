#pragma once
// Moves the HUD's left and right groups outward on screens that are not 16:9: before the first
// frame the screen's aspect ratio is reduced to whole numbers; 16:9 keeps the layout, 2:1 and
// every other shape widen it, each element of `HudLeft` going 122.54 canvas units left and each
// of `HudRight` as far right. A widened element never leaves the safe area (`safeArea`, a
// stretched node inset from the screen's edges): on a screen with no room to widen into (4:3,
// portrait) it stops at the safe area's edge. A window that changes shape is fixed again from the
// layout's own positions, so widening never adds up.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class RectTransform;
}

namespace hud {

class AspectRatioFixer : public platform::ComponentOf<AspectRatioFixer> {
public:
    static constexpr float kWidening = 122.54f;

    platform::Vec2 AR{0.0f};
    bool SixteenNineRes = false;                                   // scene
    bool EighteenNineRes = false;                                  // scene
    std::vector<platform::Ref<platform::RectTransform>> HudLeft;   // scene
    std::vector<platform::Ref<platform::RectTransform>> HudRight;  // scene
    platform::Ref<platform::RectTransform> safeArea;               // scene: a stretched node under the canvas

    void onStart() override;
    void onUpdate() override;

    // Whether the last fix widened the HUD.
    bool widened() const { return widened_; }

private:
    struct Laid {
        platform::Ref<platform::RectTransform> rect;
        platform::Vec2 position;  // the layout's anchored position
        float direction;          // -1 left, +1 right
    };
    void fix(platform::Vec2 screen);
    // How far the element may move along x (by `wanted`) and stay in the safe area.
    float keptInSafeArea(const platform::RectTransform& rect, platform::Vec2 position, float wanted) const;

    std::vector<Laid> laid_;
    bool sceneSixteenNine_ = false;
    bool sceneEighteenNine_ = false;
    platform::Vec2 fixedFor_{-1.0f};
    bool widened_ = false;
};

}  // namespace hud
