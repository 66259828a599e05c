#pragma once
// Timed sequences: C++ coroutines started on a component. A sequence runs at once up to its
// first wait; the engine resumes it after the per-frame updates of the frame its wait ends in.
// A member sequence of a component knows that component: once it is destroyed, the body stops
// at its next resumption, even when another component started it, so no body checks after a
// wait that `this` is still there. An awaited body that stops so hands back to the one awaiting
// it, as if it had ended.
//
//   Sequence Door::open() {
//       co_await nextFrame();
//       co_await waitSeconds(0.5f);       // scaled game time
//       co_await waitRealSeconds(0.1f);   // real time, ignores the time scale
//       co_await slide();                 // another sequence, run to its end
//   }
//   startSequence(open());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/core/handle.h"

namespace platform {

class Component;
class Scheduler;

using SequenceId = uint64_t;

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds };

// Shared by a sequence and the sequences it awaits; the scheduler reads it.
struct SequenceState {
    Scheduler* scheduler = nullptr;
    std::coroutine_handle<> leaf;  // the innermost sequence, resumed when the wait ends
    WaitKind wait = WaitKind::None;
    uint64_t frame = 0;  // frame the wait began in
    double until = 0.0;  // clock value the wait ends at
    bool finished = false;
};

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;                    // the root's own state, shared when nested
        SequenceState ownState;                            // used when this sequence is a root
        std::coroutine_handle<promise_type> continuation;  // the awaiting sequence, when nested
        HandleId runsOn;                                   // the component whose code this body runs, if any

        promise_type() = default;
        // A member coroutine's first argument is its object: a component's member sequence
        // takes note of its component (so does a free one whose first argument is a component).
        template <typename Self, typename... Args>
        explicit promise_type(Self& self, Args&... /*arguments*/) noexcept {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>) {
                runsOn = self.handleId();
            }
        }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return bool(handle_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
        SequenceState* state = awaiting.promise().state;
        handle_.promise().state = state;
        handle_.promise().continuation = awaiting;
        state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

// Records a wait on the sequence's shared state.
void beginWait(SequenceState& state, WaitKind kind, double seconds);

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept { beginWait(*h.promise().state, kind, seconds); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::Frame, 0.0}; }
inline WaitAwaiter waitSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
inline WaitAwaiter waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }

}  // namespace platform
