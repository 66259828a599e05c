#pragma once
// Runs timed sequences and delayed calls in the order they were started.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace platform {

class Object;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceId start(Component& owner, Sequence sequence);
    void stop(SequenceId id);
    void stopAllOf(const Component& owner);
    void invokeLater(Component& owner, std::string_view method, float seconds);
    bool isInvoking(const Component& owner, std::string_view method) const;
    void cancelInvoke(const Component& owner, std::string_view method);
    void cancelAllInvokes(const Component& owner);

    // Frame step 6: resumes what is due, in start order.
    void resumeDue();
    // Drops everything whose owner is gone or whose object is being destroyed.
    void dropOrphans();
    void clear();

    size_t liveSequences() const;
    // Those whose owner lies in the hierarchy under `root` (the root included).
    size_t liveSequencesUnder(const Object& root) const;
    size_t pendingCalls() const;

    // Used by the waits.
    uint64_t frame() const;
    double scaledClock() const;
    double realClock() const;

private:
    struct Entry {
        SequenceId id = 0;
        Ref<Component> owner;
        // A sequence...
        std::coroutine_handle<Sequence::promise_type> root;
        SequenceState* state = nullptr;
        // ...or a delayed call.
        std::string method;
        uint64_t frame = 0;
        double until = 0.0;
        bool done = false;
    };
    bool due(const Entry& entry) const;
    void finish(Entry& entry);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    SequenceId nextId_ = 1;
    int running_ = 0;  // sequence bodies running right now (nested starts count)
};

}  // namespace platform
