#include "frontend/ARTrblb.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace frontend {

void ARTrblb::onStart() {
    speed = kSmoothTime;
    const platform::RectTransform* strip = art.get();
    const platform::RectTransform* marker = distanceUnit.get();
    if (strip != nullptr && marker != nullptr) distance = marker->anchoredPosition.x - strip->anchoredPosition.x;
}

void ARTrblb::onUpdate() {
    if (rb) i += 1;
    if (lb) i -= 1;
    i = std::clamp(i, 0, kLastPage);
    if (lb || rb) Sliding = true;
    if (!Sliding) return;

    platform::RectTransform* strip = art.get();
    if (strip == nullptr) return;
    const float target = distance * float(i);
    float velocity = 0.0f;  // from rest every frame, so every slide eases the same way
    float x = platform::smoothDamp(strip->anchoredPosition.x, target, velocity, speed, engine().time().deltaTime());
    // Eased from rest every frame, the strip closes on its page by a share of what is left, so
    // in floats it may stop a hair short and never arrive exactly: within a hundredth of a unit
    // (far below a pixel) it is there.
    if (std::fabs(x - target) < kArrived) x = target;
    strip->anchoredPosition = platform::Vec2(x, 0.0f);
    if (x == target) Sliding = false;
}

void ARTrblb::GoRight() { startSequence(GoRightArtPanel()); }
void ARTrblb::GoLeft() { startSequence(GoLeftArtPanel()); }

platform::Sequence ARTrblb::GoRightArtPanel() {
    rb = true;
    co_await platform::nextFrame();
    rb = false;
}

platform::Sequence ARTrblb::GoLeftArtPanel() {
    lb = true;
    co_await platform::nextFrame();
    lb = false;
}

}  // namespace frontend
