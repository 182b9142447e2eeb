#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

using TaskId = std::uint64_t;
struct TaskState;

// A resumable sequence of steps on the main thread, hosted by a component and resumed
// by the frame loop. A FrameTask may also `co_await` another FrameTask, which then runs
// as one step of it and belongs to it.
class [[nodiscard]] FrameTask {
public:
    struct promise_type {
        // g++ 12 needs a user-declared constructor here.
        promise_type() {}

        FrameTask get_return_object() {
            return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;
    };

    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle(h) {}
    FrameTask(FrameTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a task runs it as a sub-step of the awaiting task.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// Awaitables. Each is used as `co_await NextFrame();` inside a FrameTask.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Request };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
// Scaled (game) time.
inline WaitAwaiter WaitSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
// Used by the HTTP client: a wait that counts as "waiting on a request".
inline WaitAwaiter WaitForRequest(std::function<bool()> isDone) {
    return {WaitKind::Request, 0, std::move(isDone)};
}

}  // namespace platform
