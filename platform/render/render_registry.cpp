/*
 * Keeps the drawables in one list per kind, with a map from component to kind beside them, so a
 * component is listed at most once and removal knows which list to search. Adding, removing and
 * clearing change both together.
 */
#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

void RenderRegistry::add(Component& component, RenderKind kind) {
    // A second add is ignored, even with another kind: the first kind holds until remove.
    if (!kinds_.emplace(&component, kind).second) return;
    lists_[static_cast<size_t>(kind)].push_back(&component);
}

void RenderRegistry::remove(Component& component) {
    auto it = kinds_.find(&component);
    if (it == kinds_.end()) return;
    auto& list = lists_[static_cast<size_t>(it->second)];
    // Keep creation order: blended things with equal depth stay stable.
    list.erase(std::find(list.begin(), list.end(), &component));
    kinds_.erase(it);
}

void RenderRegistry::clear() {
    for (auto& list : lists_) list.clear();
    kinds_.clear();
}

void registerDrawable(Component& component, RenderKind kind) {
    if (RenderRegistry* registry = component.engine().service<RenderRegistry>()) registry->add(component, kind);
}

}  // namespace platform
