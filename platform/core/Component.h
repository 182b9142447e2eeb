#pragma once

#include <memory>
#include <string>

#include "platform/core/FrameTask.h"

namespace platform {

class Object;

// A behaviour attached to an object. The engine calls the hooks below in the order its
// frame loop documents (Engine.h); every hook is optional.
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

protected:
    // The hooks, called by the engine only; Engine.h gives their order within a frame.
    // Once, the first time the object is active in the hierarchy.
    virtual void OnCreated() {}
    // Each time the object becomes active in the hierarchy (after OnCreated the first time).
    virtual void OnShown() {}
    // Each time the object stops being active in the hierarchy, and before destruction.
    virtual void OnHidden() {}
    // Once, before the component's first OnFrame, only while active.
    virtual void OnFirstFrame() {}
    // Every frame while active.
    virtual void OnFrame() {}
    // Every fixed step (0.02 s of game time) while active.
    virtual void OnFixedTick() {}
    // When the component is destroyed (after OnHidden).
    virtual void OnDestroyed() {}
    // When the application quits.
    virtual void OnAppQuit() {}
    // When the component's rectangle changed size in the layout pass.
    virtual void OnLayoutChanged() {}

private:
    friend class Object;
    friend class World;
    friend class LayoutRebuilder;
    friend void Destroy(Component& component);
    Object* owner = nullptr;
    bool created = false;
    bool shown = false;
    bool firstFrameDone = false;
    bool destroyed = false;
    bool destroyHooksRun = false;
};

}  // namespace platform
