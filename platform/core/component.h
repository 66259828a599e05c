#pragma once
// Components: the game's behaviour lives in small classes attached to scene objects. The engine
// calls them at creation, before the first frame, every frame, every physics step, after the
// animation pass and when their object goes away.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {

class Object;
class Scene;
class Engine;
class Time;
class Random;
class Collider;
struct Collision;

// The per-frame calls a component class has its own code for; the scene makes only those, in
// creation order (most components have none, or one: calling the others did nothing).
enum FrameCall : uint8_t { kUpdateCall = 1, kPhysicsStepCall = 2, kLateUpdateCall = 4, kEveryFrameCall = 7 };

class Component {
public:
    Component();
    // Copies settings for a template copy: the new component gets its own handle and no object
    // until the copy attaches it.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The copy that a template copy attaches to its new object (see ComponentOf).
    virtual std::unique_ptr<Component> clone() const = 0;

    // Lifecycle, called by the engine.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onLateUpdate() {}
    virtual void onDestroy() {}
    virtual void onEnable() {}
    virtual void onDisable() {}

    // Contacts, delivered by the physics service after each step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

    // Which of onUpdate, onPhysicsStep and onLateUpdate the class overrides (ComponentOf works
    // it out; a class that does not say is given all three).
    virtual uint8_t frameCalls() const { return kEveryFrameCall; }

    // Pointer notifications from the user interface.
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}

    // Methods that animation events and delayed calls reach by name. A component that exposes
    // methods overrides this and returns true for the names it knows.
    virtual bool invokeMethod(std::string_view /*name*/) { return false; }

    Object& object() const { return *object_; }
    bool hasObject() const { return object_ != nullptr; }
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // Destroyed this frame, alone or with its object; removed at the frame's end.
    bool isBeingDestroyed() const { return destroyRequested_; }

    // Timed sequences run on this component and stop with its object; a member sequence of
    // another component stops with that component too.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    // Calls invokeMethod(name) after the given seconds of scaled time.
    void invokeLater(std::string_view method, float seconds);
    bool isInvoking(std::string_view method) const;
    void cancelInvoke(std::string_view method);
    void cancelAllInvokes();

    HandleId handleId() const { return handle_; }

private:
    friend class Object;
    friend class Scene;
    friend class Engine;

    Object* object_ = nullptr;
    HandleId handle_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    uint8_t frameCalls_ = 0;    // frameCalls(), noted when attached
    bool lateResting_ = false;  // out of the scene's late updates until woken
    uint64_t order_ = 0;        // when it was attached: its place in the scene's update order
};

// The frame calls class T overrides: a member it does not override still names Component's.
template <typename T>
constexpr uint8_t frameCallsOf() {
    using Inherited = void (Component::*)();
    return uint8_t((std::is_same_v<decltype(&T::onUpdate), Inherited> ? 0 : kUpdateCall) |
                   (std::is_same_v<decltype(&T::onPhysicsStep), Inherited> ? 0 : kPhysicsStepCall) |
                   (std::is_same_v<decltype(&T::onLateUpdate), Inherited> ? 0 : kLateUpdateCall));
}

// Derive game and engine components from ComponentOf<Self>: it supplies the template copy from
// the class's copy constructor.
template <typename Derived>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
    uint8_t frameCalls() const override { return frameCallsOf<Derived>(); }
};

}  // namespace platform
