#include "platform/input/frame_input.h"

#include "platform/core/log.h"

namespace platform {

FrameInput& FrameInput::keyDown(const std::string& name) {
    if (auto key = keyFromName(name)) return keyDown(*key);
    log("input: no key named \"", name, "\"");
    return *this;
}

FrameInput& FrameInput::keyUp(const std::string& name) {
    if (auto key = keyFromName(name)) return keyUp(*key);
    log("input: no key named \"", name, "\"");
    return *this;
}

}  // namespace platform
