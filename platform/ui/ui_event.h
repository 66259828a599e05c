#pragma once
// A list of handlers a widget calls (a click, a changed value). A handler is either a function
// or a method of a component reached by name (invokeMethod). Named handlers survive template
// copies: a button copied from a template calls the copy's own component.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class UiEvent {
public:
    void add(std::function<void()> handler) { listeners_.push_back({{}, {}, std::move(handler)}); }
    void add(Component& target, std::string method) { listeners_.push_back({Ref<Component>(target), std::move(method), {}}); }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    // Handlers may change the list or destroy things; each runs on a copy of the list.
    void invoke() const;

private:
    struct Listener {
        Ref<Component> target;
        std::string method;
        std::function<void()> handler;
    };
    std::vector<Listener> listeners_;
};

}  // namespace platform
