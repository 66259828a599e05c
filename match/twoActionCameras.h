#pragma once
// A pair of camera placements: one for the hitman facing (or grabbing) to the right, one for
// the left. The director moves the camera onto them; the pair does nothing of its own.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace match {

class twoActionCameras : public platform::ComponentOf<twoActionCameras> {
public:
    platform::Ref<platform::Object> rightActionCam;
    platform::Ref<platform::Object> leftActionCam;
};

}  // namespace match
