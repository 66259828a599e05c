/*
 * Gives each component its handle and carries out the calls that reach beyond it: scene, clock and
 * random numbers through its object, sequences and delayed calls through the engine's scheduler.
 * These need an attached object; setEnabled and isActiveAndEnabled also work without one.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace platform {

Component::Component() { handle_ = HandleRegistry::add(this); }

// Inside a CloneScope the copy takes the handle that the scope maps the original's to. If there is
// no scope, or it maps to nothing or to the same handle, a fresh one is added, so two components
// never share one.
Component::Component(const Component& other) : enabled_(other.enabled_) {
    const CloneScope* scope = CloneScope::current();
    HandleId reserved = scope != nullptr ? scope->remap(other.handle_) : HandleId{};
    if (reserved == other.handle_ || reserved == HandleId{}) {
        handle_ = HandleRegistry::add(this);
    } else {
        handle_ = reserved;
        HandleRegistry::bind(handle_, this);
    }
}

Component::~Component() { HandleRegistry::remove(handle_); }

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }

// The flag changes before the callback, so onEnable and onDisable see the new state. Before
// creation, or on an inactive object, no callback runs.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    noteActivation();
    if (object_ != nullptr) noteSceneEdit(object_->layer());
    if (created_ && object_ != nullptr && object_->activeInHierarchy()) {
        if (enabled) {
            onEnable();
        } else {
            onDisable();
        }
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ != nullptr && object_->activeInHierarchy(); }

SequenceId Component::startSequence(Sequence sequence) { return engine().scheduler().start(*this, std::move(sequence)); }
void Component::stopSequence(SequenceId id) { engine().scheduler().stop(id); }
void Component::stopAllSequences() { engine().scheduler().stopAllOf(*this); }
void Component::invokeLater(std::string_view method, float seconds) { engine().scheduler().invokeLater(*this, method, seconds); }
bool Component::isInvoking(std::string_view method) const { return engine().scheduler().isInvoking(*this, method); }
void Component::cancelInvoke(std::string_view method) { engine().scheduler().cancelInvoke(*this, method); }
void Component::cancelAllInvokes() { engine().scheduler().cancelAllInvokes(*this); }

}  // namespace platform
