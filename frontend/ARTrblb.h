#pragma once
// The art gallery on the extras page: a strip of two pages that slides left and right. The
// arrows call `GoRight` and `GoLeft`; the strip eases to the page shown by smooth damping, and
// the page index `i` stays 0 or 1 however often an arrow is pressed.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {
class RectTransform;
}

namespace frontend {

class ARTrblb : public platform::ComponentOf<ARTrblb> {
public:
    static constexpr float kSmoothTime = 0.04f;
    static constexpr int kLastPage = 1;
    static constexpr float kArrived = 0.01f;  // canvas units from the page at which the strip is there

    platform::Ref<platform::RectTransform> art;           // the strip that slides
    platform::Ref<platform::RectTransform> distanceUnit;  // a marker one page away from the strip
    float distance = 0.0f;                                // the marker's x less the strip's: one page
    bool lb = false;
    bool rb = false;
    bool Sliding = false;
    int i = 0;
    float speed = kSmoothTime;

    void onStart() override;
    void onUpdate() override;

    void GoRight();
    void GoLeft();
    platform::Sequence GoRightArtPanel();
    platform::Sequence GoLeftArtPanel();
};

}  // namespace frontend
