#pragma once
// Handles: every scene object and component is reached through a slot with a generation, so
// a reference to something destroyed reads as absent instead of reaching freed memory.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

class Object;
class Component;

struct HandleId {
    uint32_t index = 0;  // slot 0 is never used, so a default id is absent
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

// One table for the whole process; the engine runs on a single thread.
class HandleRegistry {
public:
    static HandleId add(void* target);
    static void remove(HandleId id);
    // Inline: every Ref read comes here, thousands of times a frame.
    static void* resolve(HandleId id) {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
    // Reserves a slot that resolves to nothing until bound (used while copying templates).
    static HandleId reserve();
    static void bind(HandleId id, void* target);
    static size_t liveCount();

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
        bool inUse = false;
    };
    // Slot 0 is made with the first handle and never used; empty, the table answers nothing.
    static inline std::vector<Slot> slots_;
};

// While a template is copied, handles copied from the source hierarchy are remapped to the
// copy's own parts. Only the copy pass opens a scope.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    void map(HandleId from, HandleId to) { remap_[key(from)] = to; }
    HandleId remap(HandleId id) const;
    static const CloneScope* current();

private:
    static uint64_t key(HandleId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::unordered_map<uint64_t, HandleId> remap_;
    const CloneScope* previous_;
};

// A reference to an Object or to a component of type T. Reads as absent once its target is
// destroyed. Copying a Ref inside a template copy points it at the copy's counterpart.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    Ref(const Ref& other) : id_(remapped(other.id_)) {}
    Ref& operator=(const Ref& other) {
        id_ = remapped(other.id_);
        return *this;
    }

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Whether the target is still there; needs no complete type.
    explicit operator bool() const { return HandleRegistry::resolve(id_) != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }

    HandleId id() const { return id_; }
    static Ref fromId(HandleId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    static HandleId remapped(HandleId id) {
        const CloneScope* scope = CloneScope::current();
        return scope != nullptr ? scope->remap(id) : id;
    }
    HandleId id_;
};

}  // namespace platform

namespace platform {

template <typename T>
Ref<T>::Ref(T* target) : id_(target != nullptr ? target->handleId() : HandleId{}) {}

template <typename T>
T* Ref<T>::get() const {
    void* target = HandleRegistry::resolve(id_);
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
        return static_cast<T*>(target);
    } else {
        return static_cast<T*>(static_cast<Component*>(target));
    }
}

}  // namespace platform
