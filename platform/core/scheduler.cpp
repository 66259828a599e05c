#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace platform {
namespace {

using Frame = std::coroutine_handle<Sequence::promise_type>;

// A component on its way out: gone already, or its object or itself destroyed this frame.
bool leaving(const Component* component) {
    return component == nullptr || component->isBeingDestroyed() || !component->hasObject() ||
           component->object().isBeingDestroyed();
}

bool runsOnGone(const Sequence::promise_type& body) {
    return body.runsOn != HandleId{} && HandleRegistry::resolve(body.runsOn) == nullptr;
}

// Of the bodies from the innermost awaited one out to the root, the outermost whose component
// is gone; none when every one of them may still run.
Frame outermostGone(const SequenceState& state) {
    Frame gone;
    for (Frame body = Frame::from_address(state.leaf.address()); body; body = body.promise().continuation) {
        if (runsOnGone(body.promise())) gone = body;
    }
    return gone;
}

}  // namespace

Scheduler::~Scheduler() { clear(); }

uint64_t Scheduler::frame() const { return time_.frameCount(); }
double Scheduler::scaledClock() const { return time_.time(); }
double Scheduler::realClock() const { return time_.realTime(); }

SequenceId Scheduler::start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    Entry entry;
    entry.id = nextId_++;
    entry.owner = Ref<Component>(&owner);
    entry.root = sequence.release();
    SequenceState& state = entry.root.promise().ownState;
    entry.root.promise().state = &state;
    state.scheduler = this;
    state.leaf = entry.root;
    entry.state = &state;
    SequenceId id = entry.id;
    entries_.push_back(std::move(entry));
    // Runs at once, up to its first wait. The entry is found again by id: the body may start
    // other sequences and grow the list.
    ++running_;
    state.leaf.resume();
    --running_;
    if (state.finished) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != entries_.end()) it->done = true;
        if (running_ == 0) compact();
    }
    return id;
}

void Scheduler::invokeLater(Component& owner, std::string_view method, float seconds) {
    Entry entry;
    entry.id = nextId_++;
    entry.owner = Ref<Component>(&owner);
    entry.method = std::string(method);
    entry.frame = time_.frameCount();
    entry.until = time_.time() + double(seconds);
    entries_.push_back(std::move(entry));
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.done && !e.root && e.owner.id() == owner.handleId() && e.method == method;
    });
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
    for (Entry& e : entries_) {
        if (!e.done && !e.root && e.owner.id() == owner.handleId() && e.method == method) e.done = true;
    }
    if (running_ == 0) compact();
}

void Scheduler::cancelAllInvokes(const Component& owner) {
    for (Entry& e : entries_) {
        if (!e.done && !e.root && e.owner.id() == owner.handleId()) e.done = true;
    }
    if (running_ == 0) compact();
}

void Scheduler::stop(SequenceId id) {
    for (Entry& e : entries_) {
        if (e.id == id && !e.done) finish(e);
    }
    if (running_ == 0) compact();
}

void Scheduler::stopAllOf(const Component& owner) {
    for (Entry& e : entries_) {
        if (!e.done && e.root && e.owner.id() == owner.handleId()) finish(e);
    }
    if (running_ == 0) compact();
}

bool Scheduler::due(const Entry& entry) const {
    if (entry.root) {
        const SequenceState& s = *entry.state;
        // Every wait lasts at least until the next frame.
        if (time_.frameCount() <= s.frame) return false;
        switch (s.wait) {
            case WaitKind::ScaledSeconds: return time_.time() >= s.until;
            case WaitKind::RealSeconds: return time_.realTime() >= s.until;
            default: return true;
        }
    }
    return time_.frameCount() > entry.frame && time_.time() >= entry.until;
}

void Scheduler::finish(Entry& entry) {
    entry.done = true;
    // While any sequence body runs, frames are only marked: one may be stopping itself.
    if (entry.root && running_ == 0) {
        entry.root.destroy();
        entry.root = {};
        entry.state = nullptr;
    }
}

void Scheduler::resumeDue() {
    ++running_;
    const size_t count = entries_.size();  // what starts now waits for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.done) continue;
        Component* owner = entry.owner.get();
        if (owner == nullptr) {
            entry.done = true;
            continue;
        }
        if (entry.root) {
            SequenceState* state = entry.state;
            const Frame gone = outermostGone(*state);
            if (gone == entry.root) {
                finish(entry);
                continue;
            }
            if (gone) {
                // The awaited body's component is gone: the body ends there, and the one that
                // awaits it goes on at once, as after any awaited sequence.
                state->leaf = gone.promise().continuation;
            } else if (!due(entry)) {
                continue;
            }
            state->leaf.resume();
            // The body may have started sequences; entries_ may have moved.
            if (state->finished) entries_[i].done = true;
        } else {
            if (!due(entry)) continue;
            std::string method = entry.method;
            entry.done = true;
            if (!owner->invokeMethod(method)) {
                log("delayed call: component has no method \"", method, "\"");
            }
        }
    }
    --running_;
    if (running_ == 0) compact();
}

void Scheduler::dropOrphans() {
    for (Entry& e : entries_) {
        if (e.done) continue;
        const bool runsOnLeaving =
            e.root && e.root.promise().runsOn != HandleId{} && leaving(Ref<Component>::fromId(e.root.promise().runsOn).get());
        if (leaving(e.owner.get()) || runsOnLeaving) finish(e);
    }
    compact();
}

void Scheduler::clear() {
    for (Entry& e : entries_) {
        if (e.root) {
            e.root.destroy();
            e.root = {};
        }
    }
    entries_.clear();
}

void Scheduler::compact() {
    auto keep = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->done) {
            if (it->root) {
                it->root.destroy();
                it->root = {};
            }
            continue;
        }
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    entries_.erase(keep, entries_.end());
}

size_t Scheduler::liveSequences() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done && e.root; }));
}

size_t Scheduler::liveSequencesUnder(const Object& root) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (e.done || !e.root) return false;
        const Component* owner = e.owner.get();
        if (owner == nullptr) return false;
        const Object& object = owner->object();
        return &object == &root || object.isChildOf(root);
    }));
}

size_t Scheduler::pendingCalls() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done && !e.root; }));
}

}  // namespace platform
