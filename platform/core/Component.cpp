/*
 * Tells whether a component is live and passes its task calls to the current engine's scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace platform {

// A task must never outlive its host's memory: one still counted here ends with it.
Component::~Component() {
    // A component may be freed after the engine, when Current() would dereference null.
    if (hostedTasks > 0 && Engine::Exists()) {
        Engine::Current().Tasks().ForgetHost(*this);
    }
}

void Component::DeclareHooks(Hooks value) {
    // The first call must replace the default, All: or-ing into it would leave every hook set.
    hooks = hooksDeclared ? hooks | value : value;
    hooksDeclared = true;
}

bool Component::IsDestroyed() const {
    // The null check here lets IsActiveAndEnabled use `owner` freely.
    return destroyed || owner == nullptr || owner->IsDestroyed();
}

bool Component::IsActiveAndEnabled() const {
    return !IsDestroyed() && owner->ActiveInHierarchy();
}

TaskId Component::StartTask(FrameTask task) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("A task cannot start on the inactive host '" +
                     (owner != nullptr ? owner->Name() : std::string("?")) + "'");
        // `task` is destroyed on return without having run, since tasks start suspended.
        return 0;
    }
    return Engine::Current().Tasks().Start(*this, std::move(task));
}

void Component::StopTask(TaskId id) {
    if (Engine::Exists()) {
        Engine::Current().Tasks().Stop(id);
    }
}

void Component::StopAllTasks() {
    if (hostedTasks > 0 && Engine::Exists()) {
        Engine::Current().Tasks().StopTasksOf(*this);
    }
}

}  // namespace platform
