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
        parent->children.push_back(object);
        object->parent = parent;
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
    return index < children.size() ? children[index].get() : nullptr;
}

Object* Object::FindChild(const std::string& childName) const {
    for (const auto& c : children) {
        if (c->name == childName && !c->destroyed) {
            return c.get();
        }
    }
    return nullptr;
}

Object* Object::FindInSubtree(const std::string& objectName) {
    if (name == objectName && !destroyed) {
        return this;
    }
    for (const auto& c : children) {
        if (Object* found = c->FindInSubtree(objectName)) {
            return found;
        }
    }
    return nullptr;
}

int Object::SiblingIndex() const {
    if (parent == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < parent->children.size(); ++i) {
        if (parent->children[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (parent == nullptr) {
        return;
    }
    auto& list = parent->children;
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end()) {
        return;
    }
    auto self = *it;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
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
    auto self = shared_from_this();
    if (parent != nullptr) {
        // Searched from the end: lists are mostly emptied and refilled from there, which
        // keeps moving a thousand pooled entries from one parent to another linear.
        auto& list = parent->children;
        auto it = std::find_if(list.rbegin(), list.rend(),
                               [this](const auto& c) { return c.get() == this; });
        if (it != list.rend()) {
            list.erase(std::next(it).base());
        }
        parent = nullptr;
    } else if (worldRoot) {
        World::Instance().RemoveRoot(this);
    }
}

void Object::SetParent(Object* newParent) {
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
        newParent->children.push_back(self);
        parent = newParent;
        RefreshActivation();
    } else {
        World::Instance().AddRoot(self);
    }
}

void Object::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    RefreshActivation();
}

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
    if (Engine::Exists()) {
        Engine::Current().Tasks().StopTasksOf(c);
    }
}

void Object::RefreshActivation() {
    bool now = ComputeActive();
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    // A hook may change activation again; stop as soon as this pass is outdated.
    auto componentsNow = components;
    for (const auto& c : componentsNow) {
        if (activeInHierarchy != now) {
            return;
        }
        if (now) {
            RunShown(*c);
        } else {
            RunHidden(*c);
        }
    }
    auto childrenNow = children;
    for (const auto& child : childrenNow) {
        if (activeInHierarchy != now) {
            return;
        }
        if (child->parent == this) {
            child->RefreshActivation();
        }
    }
}

void Object::Attach(const std::shared_ptr<Component>& component) {
    component->owner = this;
    components.push_back(component);
    if (activeInHierarchy) {
        RunShown(*component);
    }
}

void Object::MarkSurviveSceneLoads() {
    Object& root = Root();
    if (root.worldRoot) {
        World::Instance().MakeSurvivor(&root);
    }
}

void Object::MarkDestroyed() {
    destroyed = true;
    for (const auto& c : children) {
        c->MarkDestroyed();
    }
}

void Object::VisitSubtree(const std::function<void(const Object&)>& visit,
                          bool includeInactive) const {
    if (destroyed || (!includeInactive && !activeInHierarchy)) {
        return;
    }
    visit(*this);
    for (const auto& c : children) {
        c->VisitSubtree(visit, includeInactive);
    }
}

void Destroy(Object& object) {
    if (object.destroyed) {
        return;
    }
    object.MarkDestroyed();
    World::Instance().pendingObjects.push_back(object.weak_from_this());
}

void Destroy(Component& component) {
    if (component.destroyed) {
        return;
    }
    component.destroyed = true;
    World::Instance().pendingComponents.push_back(component.weak_from_this());
}

}  // namespace platform
