#pragma once

#include <memory>
#include <string>

#include "platform/core/FrameTask.h"

namespace platform {

class Object;

// A behaviour attached to an object. The engine calls the hooks below in the order its
// frame loop documents; every hook is optional.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& GetObject() const { return *owner; }
    bool IsDestroyed() const;
    bool IsActiveAndEnabled() const;
    // The type name shown by inspection tools.
    virtual std::string TypeName() const { return "Component"; }

    // Starts `task` hosted by this component; it runs at once up to its first await.
    // On an inactive host it logs a warning and the task never runs.
    TaskId StartTask(FrameTask task);
    void StopTask(TaskId id);
    void StopAllTasks();

    virtual void OnCreated() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnFixedTick() {}
    virtual void OnDestroyed() {}
    virtual void OnAppQuit() {}
    virtual void OnLayoutChanged() {}

private:
    friend class Object;
    friend class World;
    friend void Destroy(Component& component);
    Object* owner = nullptr;
    bool created = false;
    bool shown = false;
    bool firstFrameDone = false;
    bool destroyed = false;
    bool destroyHooksRun = false;
};

}  // namespace platform
