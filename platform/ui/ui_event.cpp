/*
 * Runs a widget's handlers in the order they were added, calling a function directly and a named
 * method on its target. A listener whose target is gone is skipped silently.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

void UiEvent::invoke() const {
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
        if (listener.handler) {
            listener.handler();
        } else if (Component* target = listener.target.get()) {
            if (!target->invokeMethod(listener.method)) {
                log("ui: ", target->object().name(), " has no method \"", listener.method, "\" for its widget");
            }
        }
    }
}

}  // namespace platform
