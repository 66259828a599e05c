#pragma once
// Template members of Object.
#include "platform/core/object.h"

namespace platform {

template <typename T, typename... Args>
T& Object::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* Object::getComponent() const {
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->destroyRequested_) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->destroyRequested_) result.push_back(found);
    }
    return result;
}

template <typename T>
T* Object::getComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = getComponent<T>()) return found;
    for (const Object* child : children_) {
        if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy_) return result;
    for (T* found : getComponents<T>()) result.push_back(found);
    for (const Object* child : children_) {
        for (T* found : child->getComponentsInChildren<T>(includeInactive)) result.push_back(found);
    }
    return result;
}

}  // namespace platform
