#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// A node of the tree. The tree owns its objects; an object owns its children and
// components. Everything else refers to them through Weak references.
class Object : public std::enable_shared_from_this<Object> {
public:
    // A new object under `parent`, or a root of the current scene when `parent` is null.
    static Object& Create(const std::string& name, Object* parent = nullptr);
    // A new object outside the tree; its hooks wait until it is given a parent.
    // The caller holds it until `SetParent` hands it to the tree.
    static std::shared_ptr<Object> CreateDetached(const std::string& name);

    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    Object* Parent() const { return parent; }
    const std::vector<std::shared_ptr<Object>>& Children() const {
        if (holes > 0) {
            CloseHoles();
        }
        return children;
    }
    Object* Child(std::size_t index) const;
    Object* FindChild(const std::string& childName) const;
    // The first object of that name in the subtree, depth first, this one included.
    Object* FindInSubtree(const std::string& objectName);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Object& Root();

    // Moves the object under `newParent` (a scene root when null), appended after its
    // siblings. Activation hooks run at once for whatever changes state.
    void SetParent(Object* newParent);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    bool IsDestroyed() const { return destroyed; }
    bool InWorld() const;

    // The object's root joins the objects that survive scene loads.
    void MarkSurviveSceneLoads();

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(component);
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (!c->destroyed) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed) {
                result.push_back(t);
            }
        }
        return result;
    }

    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
        std::vector<T*> result;
        VisitSubtree(
            [&](const Object& o) {
                for (T* t : o.GetComponents<T>()) {
                    result.push_back(t);
                }
            },
            includeInactive);
        return result;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }
    // Changes whenever a component is added or removed, for caches of what an object carries.
    std::uint32_t ComponentsVersion() const { return componentsVersion; }
    // The component that places the object (its rectangle), if it has one.
    Component* Placement() const {
        return placement != nullptr && !placement->destroyed ? placement : FindPlacement();
    }

    void VisitSubtree(const std::function<void(const Object&)>& visit, bool includeInactive) const;

private:
    friend class World;
    friend class Component;
    friend class TaskScheduler;
    friend void Destroy(Object& object);
    friend void Destroy(Component& component);

    void Attach(const std::shared_ptr<Component>& component);
    void RefreshActivation();
    void RefreshChildren(bool now);
    void AppendChild(const std::shared_ptr<Object>& child);
    void CloseHoles() const;
    Component* FindPlacement() const;
    void RefreshHookSummary();
    void NotifyPlacement(Component::TreeChange change);
    void RemoveComponent(const Component& component);
    bool ComputeActive() const;
    void RunShown(Component& c);
    void RunHidden(Component& c);
    void MarkDestroyed();
    void DetachFromParent();

    // What the activation walk reads first, together at the front.
    Object* parent = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyed = false;
    // Set on roots that the world holds (a scene root or a survivor).
    bool worldRoot = false;
    // Every hook any of its components declared, so the activation walk passes an object
    // whose components have nothing to hear without looking at them.
    Hooks anyHooks = Hooks::None;
    // Tasks hosted by its components, so an object without any skips looking for them.
    std::uint32_t hostedTasks = 0;
    // Bit i: component i declared an activation hook (from the 32nd on, all are visited),
    // so the walk skips the others without touching them.
    std::uint32_t activationListeners = 0;
    // Children in order. A child that leaves empties its slot (a hole), closed on the next
    // read of Children() or before the list grows, so removal and moving to the end cost
    // the same for the first and the thousandth child.
    mutable std::vector<std::shared_ptr<Object>> children;
    std::vector<std::shared_ptr<Component>> components;
    mutable Component* placement = nullptr;
    mutable std::uint32_t holes = 0;
    // Changes when closing holes or reordering moves children to other slots, so a walk
    // that runs hooks knows its place is gone.
    mutable std::uint32_t childrenVersion = 0;
    std::uint32_t componentsVersion = 0;
    // This object's slot in its parent's `children`.
    mutable std::uint32_t slot = 0;
    std::string name;
};

// Deferred to the end of the frame; the target reads as destroyed at once.
void Destroy(Object& object);
void Destroy(Component& component);

}  // namespace platform
