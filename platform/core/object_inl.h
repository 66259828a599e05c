/*
 * Attaches components to an object and finds them again by C++ type. Lookups use dynamic_cast, so
 * asking for a base class finds a derived component, and parts marked for destruction are passed
 * over. The lookup for a single part keeps its last few answers, misses included; the searches for
 * one part up or down the hierarchy are built on it and so fill the store of each object they ask.
 */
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
    const void* key = &componentKey<T>;
    // The stored version runs one ahead of the list's, so a new object with both at 0 counts as
    // stale and its first search sets it to 1.
    if (foundVersion_ == componentsVersion_ + 1) {
        for (const FoundPart& f : found_) {
            if (f.type != key) continue;
            // A null part is a remembered miss, good until the version moves.
            if (f.part == nullptr || !f.part->destroyRequested_) return static_cast<T*>(f.found);
            break;  // that one is being destroyed: look again
        }
    } else {
        found_ = {};
        foundVersion_ = componentsVersion_ + 1;
    }
    T* result = nullptr;
    Component* part = nullptr;
    for (const auto& c : components_) {
        if (auto* found = dynamic_cast<T*>(c.get()); found != nullptr && !c->destroyRequested_) {
            result = found;
            part = c.get();
            break;
        }
    }
    FoundPart* slot = nullptr;
    // A key already stored is overwritten in place, so a type never holds two slots; otherwise a
    // fifth type pushes out the first.
    for (FoundPart& f : found_) {
        if (f.type == key) slot = &f;
    }
    if (slot == nullptr) {
        slot = &found_[foundNext_];
        foundNext_ = uint8_t((foundNext_ + 1) % kFoundParts);
    }
    *slot = {key, const_cast<void*>(static_cast<const void*>(result)), part};
    return result;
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
        // Skips rather than stops: an active ancestor can stand above an inactive object.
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
