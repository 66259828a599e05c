#pragma once
// The game's named buttons and axes and the keys, pad controls and mouse buttons they ship
// bound to: the defaults of the "input.bindings" settings section.
#include "platform/input/input_settings.h"

namespace content {

const platform::BindingTable& defaultKeyBindings();

}  // namespace content
