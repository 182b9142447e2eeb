#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FrameTask.h"

namespace platform {

class Component;

struct TaskState {
    TaskId id = 0;
    Component* host = nullptr;
    FrameTask::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frameStamp = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

// Owns every running FrameTask and resumes them at the frame loop's two resume points.
class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    TaskId Start(Component& host, FrameTask task);
    void Stop(TaskId id);
    // Stops every task of the host; costs nothing for a host without tasks.
    void StopTasksOf(Component& host);
    // The host's memory goes away: its tasks end without touching it again.
    void ForgetHost(Component& host);

    // Resumes tasks waiting for the next frame, for time, for a predicate or a request.
    void ResumeFrameWaits(double now, long long frame);
    void ResumeEndOfFrame(long long frame);

    std::size_t TaskCount() const { return tasks.size(); }
    std::size_t TasksWaitingOnRequests() const;
    bool IsRunning(TaskId id) const;

    // Called by the awaitables from inside a running task.
    static void RegisterWait(TaskState& state, const WaitAwaiter& awaiter);

private:
    void Resume(const std::shared_ptr<TaskState>& state);
    void Finish(const std::shared_ptr<TaskState>& state);
    void Sweep();

    std::vector<std::shared_ptr<TaskState>> tasks;
    TaskId lastId = 0;
};

}  // namespace platform
