/*
 * Lets a script press and release keys by name: a known name passes to the Key overload, an
 * unknown one adds no event and the chain goes on.
 */
#include "platform/input/scripted_input.h"

#include "platform/core/log.h"

namespace platform {

ScriptedInput& ScriptedInput::keyDown(const std::string& name) {
    if (auto key = keyFromName(name)) return keyDown(*key);
    log("input: no key named \"", name, "\"");
    return *this;
}

ScriptedInput& ScriptedInput::keyUp(const std::string& name) {
    if (auto key = keyFromName(name)) return keyUp(*key);
    log("input: no key named \"", name, "\"");
    return *this;
}

}  // namespace platform
