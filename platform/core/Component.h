#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/FrameTask.h"

namespace platform {

class Object;

// The hooks a class overrides, declared by its constructor, so the engine visits only
// the components that have something to do in a pass or when their object is shown or
// hidden.
enum class Hooks : std::uint16_t {
    None = 0,
    Created = 1 << 0,
    Shown = 1 << 1,
    Hidden = 1 << 2,
    FirstFrame = 1 << 3,
    Frame = 1 << 4,
    FixedTick = 1 << 5,
    Destroyed = 1 << 6,
    AppQuit = 1 << 7,
    LayoutChanged = 1 << 8,
    All = (1 << 9) - 1,
};
constexpr Hooks operator|(Hooks a, Hooks b) {
    return static_cast<Hooks>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool HasAny(Hooks set, Hooks hooks) {
    return (static_cast<std::uint16_t>(set) & static_cast<std::uint16_t>(hooks)) != 0;
}
// The hooks that follow whether the object is active (and so need its creation tracked).
constexpr Hooks kActivationHooks =
    Hooks::Created | Hooks::Shown | Hooks::Hidden | Hooks::Destroyed | Hooks::AppQuit;

// A behaviour attached to an object. The engine calls the hooks below in the order its
// frame loop documents (Engine.h); every hook is optional.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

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

    Hooks DeclaredHooks() const { return hooks; }

    // What changed in the tree around the placement component's object, for the layers
    // that keep derived state (layout, bounds); not an application hook.
    enum class TreeChange : std::uint8_t {
        ActiveSelf,  // the object itself was activated or deactivated
        Parent,      // the object moved to another parent
        Children,    // a child was added, removed or moved among its siblings
        Components,  // a component was added or removed
    };

protected:
    // Which hooks the class overrides, called from its constructor. The first call in a
    // class chain sets them and later ones (in derived classes) add theirs. A class chain
    // that declares nothing gets every hook, so a class that overrides a hook must declare
    // it when a base class declares anything.
    void DeclareHooks(Hooks value);
    // For the component that places its object (the UI's rectangle): found without a search.
    void MarkAsPlacement() { placement = true; }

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

    // Told to the placement component; not an application hook.
    virtual void OnTreeChanged(TreeChange) {}

private:
    friend class Object;
    friend class World;
    friend class TaskScheduler;
    friend class LayoutRebuilder;
    friend void Destroy(Component& component);
    Object* owner = nullptr;
    // Tasks this component hosts that have not finished, so hiding a component without
    // tasks costs no search.
    std::uint32_t hostedTasks = 0;
    Hooks hooks = Hooks::All;
    bool hooksDeclared = false;
    bool placement = false;
    bool created = false;
    bool shown = false;
    bool firstFrameDone = false;
    bool destroyed = false;
    bool destroyHooksRun = false;
};

}  // namespace platform
