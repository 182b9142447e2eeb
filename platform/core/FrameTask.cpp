#include "platform/core/FrameTask.h"

#include <cstdio>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/TaskScheduler.h"

namespace platform {

std::coroutine_handle<> FrameTask::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state != nullptr) {
            p.state->leaf = p.continuation;
        }
        return p.continuation;
    }
    if (p.state != nullptr) {
        p.state->done = true;
    }
    return std::noop_coroutine();
}

void FrameTask::promise_type::unhandled_exception() {
    // Failures are values in this code base; an exception escaping a task is a bug.
    Log::Error("An exception escaped a frame task");
    std::terminate();
}

std::coroutine_handle<> FrameTask::await_suspend(Handle parent) noexcept {
    TaskState* state = parent.promise().state;
    if (state != nullptr && state->cancelled) {
        // The task was stopped (its host went away) and is destroyed as soon as it suspends;
        // the sub-task must not run a single step first.
        return std::noop_coroutine();
    }
    promise_type& child = handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state != nullptr) {
        child.state->leaf = handle;
    }
    return handle;
}

void WaitAwaiter::await_suspend(FrameTask::Handle h) {
    TaskState* state = h.promise().state;
    if (state != nullptr) {
        state->leaf = h;
        TaskScheduler::RegisterWait(*state, *this);
    }
}

}  // namespace platform
