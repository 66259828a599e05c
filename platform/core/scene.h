#pragma once
// A scene: every object of one level or menu, the templates it copies from, and the lookups
// components use to find each other.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Engine;

class Scene {
public:
    Scene(Engine& engine, int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    int index() const { return index_; }
    const std::string& name() const { return name_; }

    Object& createObject(std::string name, Object* parent = nullptr);
    // A template: an inactive hierarchy that is never updated, only copied.
    Object& createTemplate(std::string name);
    // Copies a template (or any object) with its children and components. References inside
    // the copied hierarchy point to the copy's own parts. The copy's components get their
    // creation call before this returns.
    Object& instantiate(const Object& source, Object* parent = nullptr);
    Object& instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent = nullptr);

    // Removal happens at the end of the frame; until then the object still answers.
    void destroy(Object& object);
    void destroy(Object& object, float delaySeconds);
    void destroy(Component& component);

    // Lookups among live, active objects (templates are never found).
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    std::vector<Object*> rootObjects() const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // Engine side.
    void beginBuild() { building_ = true; }
    void endBuild();  // runs the creation calls deferred while the scene was built
    bool building() const { return building_; }
    void componentAttached(Component& component);
    void runStarts();
    void runUpdates();
    void runPhysicsSteps();
    void runLateUpdates();
    // A component whose late update has nothing to do until something wakes it (a particle
    // system with nothing alive and nothing to emit) leaves the late updates, and costs nothing
    // there; woken, it is called again in its old place in the order, in this very pass when
    // that place is still to come.
    void restLateUpdate(Component& component);
    void wakeLateUpdate(Component& component);
    void runDelayedDestroys();
    // Removes what was destroyed this frame; returns false when nothing was.
    bool collectDestroyed();
    void destroyAll();
    bool hasPendingDestroy() const { return pendingDestroy_; }

private:
    void copyHierarchy(const Object& source, Object* parent, std::vector<std::pair<const Object*, Object*>>& pairs);
    void runCreate(Component& component);
    void runPendingCreates();
    std::vector<Component*>::iterator latePlaceOf(const Component& component);

    Engine* engine_;
    int index_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;  // creation order: the update order
    // The components of classes with their own onUpdate, onPhysicsStep, onLateUpdate, in the
    // same order.
    std::vector<Component*> updaters_;
    std::vector<Component*> physicsSteppers_;
    std::vector<Component*> lateUpdaters_;  // without the resting ones; by attach order
    uint64_t nextOrder_ = 0;
    // The late-update pass under way: the next entry to call, the end of those it calls, and the
    // first attach order of the components that came during it (they wait for the next frame).
    bool lateRunning_ = false;
    size_t lateNext_ = 0;
    size_t lateEnd_ = 0;
    uint64_t lateNewFrom_ = 0;
    std::vector<Component*> awaitingCreate_;
    std::vector<Component*> awaitingStart_;
    // Whether components came to wait since the last start pass, and the activation count it saw.
    bool startsAdded_ = false;
    uint64_t startsCheckedAt_ = 0;
    struct TimedDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    bool building_ = false;
    int deferCreate_ = 0;
    bool pendingDestroy_ = false;
};

template <typename T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->isTemplate() || o->isBeingDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> result;
    for (const auto& o : objects_) {
        if (o->isTemplate() || o->isBeingDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* found : o->getComponents<T>()) result.push_back(found);
    }
    return result;
}

}  // namespace platform
