/*
 * Keeps the object tree: ownership, sibling order, activation and destruction. Giving an object a
 * parent or switching its own flag leads to RefreshActivation, which compares the computed state
 * with the stored one, runs component hooks and goes on to the children. Hooks may change the tree
 * in the middle of that walk, so a child that leaves only empties its slot, and childrenVersion
 * tells the walk to start again when slots have shifted. Destroy flags its target and queues a
 * weak reference with the World instead of freeing it.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace platform {

Object::Object(std::string name) : name(std::move(name)) {}

// A component kept alive past its object (through a Lock()) must not see a dangling owner.
Object::~Object() {
    for (const auto& c : components) {
        c->owner = nullptr;
    }
}

Object& Object::Create(const std::string& name, Object* parent) {
    auto object = std::make_shared<Object>(name);
    Object& ref = *object;
    if (parent != nullptr) {
        parent->AppendChild(object);
        object->parent = parent;
        World::MarkPassesStale();
        object->RefreshActivation();
    } else {
        World::Instance().AddRoot(object);
    }
    return ref;
}

std::shared_ptr<Object> Object::CreateDetached(const std::string& name) {
    return std::make_shared<Object>(name);
}

Object* Object::Child(std::size_t index) const {
    const auto& list = Children();
    return index < list.size() ? list[index].get() : nullptr;
}

// Reads the slots directly, so holes stay open and a walk in progress keeps its place. Destroyed
// children are passed over, so a new child of the same name is found before the old one is freed.
Object* Object::FindChild(const std::string& childName) const {
    for (const auto& c : children) {
        if (c && c->name == childName && !c->destroyed) {
            return c.get();
        }
    }
    return nullptr;
}

Object* Object::FindInSubtree(const std::string& objectName) {
    if (name == objectName && !destroyed) {
        return this;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (Object* child = children[i].get()) {
            if (Object* found = child->FindInSubtree(objectName)) {
                return found;
            }
        }
    }
    return nullptr;
}

void Object::AppendChild(const std::shared_ptr<Object>& child) {
    if (children.capacity() == 0) {
        children.reserve(4);
    }
    // Closed once they are half the list, so each hole costs a constant share of one pass.
    if (holes > 0 && holes * 2 >= children.size()) {
        CloseHoles();
    }
    // Read after any closing, which changes the size: eight slots with four holes shrink to four,
    // giving slot 4; with three holes the child gets slot 8.
    child->slot = static_cast<std::uint32_t>(children.size());
    children.push_back(child);
}

// Packs the children in place and keeps their order. It is const because Children() calls it on a
// read, so a plain read can change slots.
void Object::CloseHoles() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]) {
            continue;
        }
        if (i != kept) {
            children[kept] = std::move(children[i]);
        }
        children[kept]->slot = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    children.resize(kept);
    holes = 0;
    ++childrenVersion;
}

int Object::SiblingIndex() const {
    if (parent == nullptr) {
        return 0;
    }
    parent->Children();  // closes the holes, so the slot is the index
    return static_cast<int>(slot);
}

void Object::SetSiblingIndex(int index) {
    if (parent == nullptr) {
        return;
    }
    Object& owner = *parent;
    const auto& list = owner.Children();
    const int last = static_cast<int>(list.size()) - 1;
    const int from = static_cast<int>(slot);
    index = std::clamp(index, 0, last);
    if (index == from) {
        return;
    }
    auto& slots = owner.children;
    auto self = std::move(slots[from]);
    if (index == last) {
        // To the end (the common move: a list appends what it shows again): a hole here.
        ++owner.holes;
        owner.AppendChild(self);
    } else {
        const int step = index > from ? 1 : -1;
        // Moving 1 to 3 shifts the children at 2 and 3 down to 1 and 2, then self lands in 3.
        for (int i = from; i != index; i += step) {
            slots[i] = std::move(slots[i + step]);
            slots[i]->slot = static_cast<std::uint32_t>(i);
        }
        slots[index] = std::move(self);
        slot = static_cast<std::uint32_t>(index);
        ++owner.childrenVersion;
    }
    World::MarkPassesStale();
    owner.NotifyPlacement(Component::TreeChange::Children);
}

Object& Object::Root() {
    Object* o = this;
    while (o->parent != nullptr) {
        o = o->parent;
    }
    return *o;
}

bool Object::InWorld() const {
    const Object* o = this;
    while (o->parent != nullptr) {
        o = o->parent;
    }
    return o->worldRoot;
}

void Object::DetachFromParent() {
    // Emptying the slot may drop the last owner, so this holds the object until the end of the
    // call.
    auto self = shared_from_this();
    if (parent != nullptr) {
        Object& owner = *parent;
        auto& list = owner.children;
        if (slot < list.size() && list[slot].get() == this) {
            list[slot].reset();
            ++owner.holes;
            // Holes at the end are dropped at once: a list emptied from its end stays whole.
            while (!list.empty() && !list.back()) {
                list.pop_back();
                --owner.holes;
            }
        }
        parent = nullptr;
        World::MarkPassesStale();
        owner.NotifyPlacement(Component::TreeChange::Children);
    } else if (worldRoot) {
        World::Instance().RemoveRoot(this);
    }
}

void Object::SetParent(Object* newParent) {
    // A null parent is a no-op only for a root; a detached object goes on and becomes one.
    if (newParent == parent && (newParent != nullptr || worldRoot)) {
        return;
    }
    for (Object* p = newParent; p != nullptr; p = p->parent) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    auto self = shared_from_this();
    DetachFromParent();
    if (newParent != nullptr) {
        newParent->AppendChild(self);
        parent = newParent;
        World::MarkPassesStale();
        newParent->NotifyPlacement(Component::TreeChange::Children);
        NotifyPlacement(Component::TreeChange::Parent);
        // The state was left alone while detaching, so a move between two active parents shows and
        // hides nothing.
        RefreshActivation();
    } else {
        World::Instance().AddRoot(self);
        NotifyPlacement(Component::TreeChange::Parent);
    }
}

// Under an inactive parent this only stores the flag and tells the placement; hooks wait until the
// parent becomes active.
void Object::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    NotifyPlacement(Component::TreeChange::ActiveSelf);
    RefreshActivation();
}

// Uses the parent's stored state instead of climbing to the root, so a parent must be refreshed
// before its children. Roots stay inactive while a scene is being built.
bool Object::ComputeActive() const {
    if (!activeSelf || destroyed) {
        return false;
    }
    if (parent != nullptr) {
        return parent->activeInHierarchy;
    }
    return worldRoot && !World::Instance().IsBuildingScene();
}

void Object::RunShown(Component& c) {
    if (c.destroyed || c.shown) {
        return;
    }
    if (!c.created) {
        c.created = true;
        c.OnCreated();
        // OnCreated may have deactivated the object, destroyed the component or, through a nested
        // walk, shown it already.
        if (!activeInHierarchy || c.destroyed || c.shown) {
            return;
        }
    }
    c.shown = true;
    c.OnShown();
}

void Object::RunHidden(Component& c) {
    if (c.shown) {
        c.shown = false;
        c.OnHidden();
    }
    // Also when it was never shown: its OnCreated may have started a task before a hook
    // deactivated it again.
    if (c.hostedTasks > 0 && Engine::Exists()) {
        Engine::Current().Tasks().StopTasksOf(c);
    }
}

// Hooks may add components and children, move children away or change activation again,
// so the walk goes by index over the live lists (components are only freed at the end of
// the frame, and a child that leaves empties its slot) and stops once it is outdated.
void Object::RefreshActivation() {
    bool now = ComputeActive();
    if (now == activeInHierarchy) {
        return;
    }
    // Stored before any hook runs: hooks see the new state, and if one flips it back, the nested
    // walk does the work and the checks against now end this one.
    activeInHierarchy = now;
    World::MarkPassesStale();
    World::ActivationWalk walk;
    const bool listening = HasAny(anyHooks, kActivationHooks) || hostedTasks > 0;
    for (std::size_t i = 0; listening && i < components.size(); ++i) {
        if (activeInHierarchy != now) {
            return;
        }
        // Bit 3, value 8, stands for component 3. The i < 32 test comes first because a wider
        // shift is undefined. Hosted tasks lift the filter, since a component without activation
        // hooks can still have tasks to stop.
        if (i < 32 && (activationListeners & (1u << i)) == 0 && hostedTasks == 0) {
            continue;  // nothing to tell it, nothing to stop
        }
        Component& c = *components[i];
        if (now) {
            RunShown(c);
        } else {
            RunHidden(c);
        }
    }
    RefreshChildren(now);
}

// Children added by a hook are reached because the size is read again each turn, and the state
// check ends the walk once a hook has switched this object.
void Object::RefreshChildren(bool now) {
    std::uint32_t version = childrenVersion;
    std::size_t i = 0;
    while (i < children.size()) {
        if (activeInHierarchy != now) {
            return;
        }
        Object* child = children[i].get();
        if (child != nullptr) {
            child->RefreshActivation();
        }
        if (childrenVersion != version) {
            // Children moved to other slots: start again; those already done return at once.
            version = childrenVersion;
            i = 0;
            continue;
        }
        ++i;
    }
}

void Object::Attach(const std::shared_ptr<Component>& component) {
    component->owner = this;
    if (components.empty()) {
        components.reserve(4);  // most objects carry a few: one allocation, not three
    }
    components.push_back(component);
    RefreshHookSummary();
    ++componentsVersion;
    World::MarkPassesStale();
    NotifyPlacement(Component::TreeChange::Components);
    // Comes after the summary and version are up to date, since OnCreated may add more components.
    // In an inactive object the hooks wait for RefreshActivation.
    if (activeInHierarchy && HasAny(component->hooks, kActivationHooks)) {
        RunShown(*component);
    }
}

void Object::RemoveComponent(const Component& component) {
    auto it = std::find_if(components.begin(), components.end(),
                           [&component](const auto& c) { return c.get() == &component; });
    if (it == components.end()) {
        return;
    }
    // The parameter refers to this very component, so it must outlive the erase: it is compared
    // with placement below, which has to be cleared before NotifyPlacement looks it up.
    auto keep = *it;
    components.erase(it);
    RefreshHookSummary();
    ++componentsVersion;
    if (placement == &component) {
        placement = nullptr;
    }
    World::MarkPassesStale();
    NotifyPlacement(Component::TreeChange::Components);
}

// Rebuilt in full because a removal shifts the bits: with component 0 gone, component 3 becomes 2
// and its bit goes from 8 to 4.
void Object::RefreshHookSummary() {
    anyHooks = Hooks::None;
    activationListeners = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Hooks hooks = components[i]->hooks;
        anyHooks = anyHooks | hooks;
        if (i < 32 && HasAny(hooks, kActivationHooks)) {
            activationListeners |= 1u << i;
        }
    }
}

// Caches the first living component that places the object. Finding none is not remembered, so
// such an object is searched on every call of Placement().
Component* Object::FindPlacement() const {
    placement = nullptr;
    for (const auto& c : components) {
        if (c->placement && !c->destroyed) {
            placement = c.get();
            break;
        }
    }
    return placement;
}

void Object::NotifyPlacement(Component::TreeChange change) {
    if (Component* p = Placement()) {
        p->OnTreeChanged(change);
    }
}

void Object::MarkSurviveSceneLoads() {
    Object& root = Root();
    if (root.worldRoot) {
        World::Instance().MakeSurvivor(&root);
    }
}

// Flags the whole subtree at once. Activation is left alone and no hook runs here.
void Object::MarkDestroyed() {
    destroyed = true;
    for (const auto& c : children) {
        if (c) {
            c->MarkDestroyed();
        }
    }
}

void Object::VisitSubtree(const std::function<void(const Object&)>& visit,
                          bool includeInactive) const {
    if (destroyed || (!includeInactive && !activeInHierarchy)) {
        return;
    }
    visit(*this);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (const Object* child = children[i].get()) {
            child->VisitSubtree(visit, includeInactive);
        }
    }
}

void Destroy(Object& object) {
    if (object.destroyed) {
        return;
    }
    object.MarkDestroyed();
    World::MarkPassesStale();
    if (object.parent != nullptr) {
        object.parent->NotifyPlacement(Component::TreeChange::Children);
    }
    World::Instance().pendingObjects.push_back(object.weak_from_this());
}

void Destroy(Component& component) {
    if (component.destroyed) {
        return;
    }
    // Told before the flag is set, because Placement() skips destroyed components and the one
    // being destroyed may be the placement itself.
    if (component.owner != nullptr) {
        component.owner->NotifyPlacement(Component::TreeChange::Components);
    }
    component.destroyed = true;
    World::MarkPassesStale();
    World::Instance().pendingComponents.push_back(component.weak_from_this());
}

}  // namespace platform
