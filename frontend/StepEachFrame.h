#pragma once
// Work spread over frames: `step` runs once in every frame until it reports that nothing is
// left. The menu reads its splash and gallery pictures so, one a frame, while the splash plays.
#include <functional>

#include "platform/core/component.h"

namespace frontend {

class StepEachFrame : public platform::ComponentOf<StepEachFrame> {
public:
    std::function<bool()> step;  // true while there is more to do

    void onUpdate() override {
        if (step && !step()) step = nullptr;
    }
};

}  // namespace frontend
