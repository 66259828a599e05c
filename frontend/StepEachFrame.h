#pragma once
// Work spread over frames: `step` runs once in every frame, from the second on, until it reports
// that nothing is left. The menu reads its splash and gallery pictures so, one a frame, while the
// splash plays; the first frame is left alone, so the menu's first picture comes up sooner.
#include <functional>

#include "platform/core/component.h"

namespace frontend {

class StepEachFrame : public platform::ComponentOf<StepEachFrame> {
public:
    std::function<bool()> step;  // true while there is more to do

    void onUpdate() override {
        if (!pastFirstFrame_) {
            pastFirstFrame_ = true;
            return;
        }
        if (step && !step()) step = nullptr;
    }

private:
    bool pastFirstFrame_ = false;
};

}  // namespace frontend
