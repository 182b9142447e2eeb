/*
 * Drives coroutine tasks from their first step to their destruction. Start takes over the
 * coroutine and runs it at once up to its first suspension; later the two resume passes pick the
 * tasks whose recorded wait is over and step them through Resume. A task that completes or is
 * stopped ends in Finish, which gives back the host's task counts, destroys the coroutine and
 * sweeps the list. Stopping a task in the middle of its own step only marks it, and Resume
 * finishes it once the step returns.
 */
#include "platform/core/TaskScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace platform {

TaskScheduler::~TaskScheduler() {
    // Destroys the coroutines directly instead of through Finish, so this loop follows no host
    // pointer and erases nothing from the list it walks.
    for (auto& t : tasks) {
        if (t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

TaskId TaskScheduler::Start(Component& host, FrameTask task) {
    if (!task.Valid()) {
        return 0;
    }
    auto state = std::make_shared<TaskState>();
    state->id = ++lastId;
    state->host = &host;
    // Counted on the component and on its owner. Finish takes both back, and StopTasksOf relies on
    // the component's count to skip its search.
    ++host.hostedTasks;
    if (host.owner != nullptr) {
        ++host.owner->hostedTasks;
    }
    state->root = task.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    // Listed before the first step, so code run by that step can already find the task by its id.
    tasks.push_back(state);
    Resume(state);
    return state->done || state->cancelled ? state->id : state->id;
}

void TaskScheduler::RegisterWait(TaskState& state, const WaitAwaiter& awaiter) {
    state.wait = awaiter.kind;
    state.predicate = awaiter.predicate;
    // The stamp holds a NextFrame wait back until a later frame: one registered in frame 10
    // resumes in frame 11 at the earliest.
    state.frameStamp = Engine::Exists() ? Engine::Current().frameCount : 0;
    state.until = (Engine::Exists() ? Engine::Current().time : 0) + awaiter.seconds;
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state) {
    if (state->cancelled || state->done || !state->leaf) {
        return;
    }
    // A host marked destroyed stays in memory until the end of the frame, but its tasks
    // must not take another step: they end here, as they would once it is freed.
    if (state->host != nullptr && state->host->IsDestroyed()) {
        state->cancelled = true;
        Finish(state);
        return;
    }
    // The old wait is cleared before the step, so it cannot be mistaken for one the step
    // registers.
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    // While this is set, Stop and StopTasksOf leave the coroutine alone: destroying one that is
    // not suspended is undefined behaviour.
    state->running = true;
    state->leaf.resume();
    state->running = false;
    if (state->done || state->cancelled) {
        Finish(state);
    }
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& state) {
    if (Component* host = state->host) {
        --host->hostedTasks;
        if (host->owner != nullptr) {
            --host->owner->hostedTasks;
        }
        // Without a host, a second call for the same task cannot lower the counts again.
        state->host = nullptr;
    }
    if (state->root) {
        // The handle is cleared before the destroy, which runs the destructors of the coroutine's
        // locals; if one of them leads back here, it finds no root to destroy twice.
        auto root = state->root;
        state->root = {};
        root.destroy();
    }
    state->done = true;
    state->leaf = {};
    Sweep();
}

void TaskScheduler::Sweep() {
    // A task can be done while its resume call is still on the stack, so its entry stays until
    // running is cleared.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const auto& t) { return t->done && !t->running; }),
                tasks.end());
}

void TaskScheduler::Stop(TaskId id) {
    // Walks a copy because Finish erases from the list.
    for (const auto& t : std::vector(tasks)) {
        if (t->id != id || t->done) {
            continue;
        }
        t->cancelled = true;
        if (!t->running) {
            Finish(t);
        }
    }
}

void TaskScheduler::StopTasksOf(Component& host) {
    if (host.hostedTasks == 0) {
        return;
    }
    std::vector<std::shared_ptr<TaskState>> owned;
    for (const auto& t : tasks) {
        if (t->host == &host && !t->done) {
            owned.push_back(t);
        }
    }
    for (const auto& t : owned) {
        if (t->done) {
            continue;
        }
        // A task that stops its own host is destroyed once it suspends.
        t->cancelled = true;
        if (!t->running) {
            Finish(t);
        }
    }
}

void TaskScheduler::ForgetHost(Component& host) {
    StopTasksOf(host);
    // Tasks still running (they stopped their own host) finish at their next await.
    for (const auto& t : tasks) {
        if (t->host == &host) {
            t->host = nullptr;
            t->cancelled = true;
        }
    }
    // What is still counted belongs to running tasks. They have lost their host, so Finish will
    // not correct the owner's count, and it is lowered here.
    if (host.owner != nullptr) {
        host.owner->hostedTasks -= host.hostedTasks;
    }
    host.hostedTasks = 0;
}

void TaskScheduler::ResumeFrameWaits(double now, long long frame) {
    // Choosing first and resuming afterwards gives each task at most one step from this pass, even
    // if its next wait is already over.
    std::vector<std::shared_ptr<TaskState>> ready;
    // A predicate may start or stop tasks, which changes `tasks`; walk a copy.
    auto waiting = tasks;
    for (const auto& t : waiting) {
        if (t->done || t->cancelled || t->running) {
            continue;
        }
        if (t->host != nullptr && t->host->IsDestroyed()) {
            ready.push_back(t);  // Resume ends it without asking its predicate
            continue;
        }
        bool go = false;
        switch (t->wait) {
            case WaitKind::NextFrame:
                go = t->frameStamp < frame;
                break;
            case WaitKind::Seconds:
                go = now >= t->until;
                break;
            case WaitKind::Until:
            case WaitKind::Request:
                // A wait without a predicate counts as met.
                go = !t->predicate || t->predicate();
                break;
            default:
                break;
        }
        if (go) {
            ready.push_back(t);
        }
    }
    // Tasks stopped or finished since they were chosen are skipped by Resume.
    for (const auto& t : ready) {
        Resume(t);
    }
}

void TaskScheduler::ResumeEndOfFrame(long long frame) {
    std::vector<std::shared_ptr<TaskState>> ready;
    for (const auto& t : tasks) {
        // Unlike NextFrame, an EndOfFrame wait may end in the frame that registered it, hence the
        // comparison with <=.
        bool hostGone = t->host != nullptr && t->host->IsDestroyed();
        if (!t->done && !t->cancelled && !t->running &&
            (hostGone || (t->wait == WaitKind::EndOfFrame && t->frameStamp <= frame))) {
            ready.push_back(t);
        }
    }
    for (const auto& t : ready) {
        Resume(t);
    }
}

std::size_t TaskScheduler::TasksWaitingOnRequests() const {
    return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& t) {
        return !t->done && t->wait == WaitKind::Request;
    }));
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(tasks.begin(), tasks.end(),
                       [id](const auto& t) { return t->id == id && !t->done; });
}

}  // namespace platform
