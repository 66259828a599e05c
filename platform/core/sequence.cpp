#include "platform/core/sequence.h"

#include "platform/core/log.h"
#include "platform/core/scheduler.h"

namespace platform {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    if (promise.continuation) {
        // A nested sequence hands control back to the one awaiting it.
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.state->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // A failing sequence stops; the game goes on.
    try {
        throw;
    } catch (const std::exception& error) {
        log("sequence stopped by an error: ", error.what());
    } catch (...) {
        log("sequence stopped by an unknown error");
    }
    continuation = {};  // do not hand control back to the awaiting sequence
    state->finished = true;
}

void beginWait(SequenceState& state, WaitKind kind, double seconds) {
    state.wait = kind;
    state.frame = state.scheduler->frame();
    switch (kind) {
        case WaitKind::ScaledSeconds: state.until = state.scheduler->scaledClock() + seconds; break;
        case WaitKind::RealSeconds: state.until = state.scheduler->realClock() + seconds; break;
        default: state.until = 0.0; break;
    }
}

}  // namespace platform
