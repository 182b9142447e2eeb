#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr Hooks kFramePasses = Hooks::FirstFrame | Hooks::Frame | Hooks::FixedTick;
}  // namespace

World& World::Instance() {
    static World world;
    return world;
}

void World::RegisterScene(int index, SceneBuilder builder) {
    builders[index] = std::move(builder);
}

void World::LoadScene(int index) {
    pendingScene = index;
}

std::vector<Object*> World::Roots() const {
    std::vector<Object*> result;
    for (const auto& r : survivors) {
        result.push_back(r.get());
    }
    for (const auto& r : sceneRoots) {
        result.push_back(r.get());
    }
    return result;
}

void World::AddRoot(const std::shared_ptr<Object>& root) {
    root->parent = nullptr;
    root->worldRoot = true;
    sceneRoots.push_back(root);
    MarkPassesStale();
    root->RefreshActivation();
}

void World::RemoveRoot(Object* root) {
    auto drop = [root](std::vector<std::shared_ptr<Object>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [root](const auto& r) { return r.get() == root; }),
                   list.end());
    };
    root->worldRoot = false;
    // Keep the object alive through the call that detaches it.
    auto keep = root->shared_from_this();
    drop(survivors);
    drop(sceneRoots);
    MarkPassesStale();
    // No activation pass here: the caller re-attaches the object (and runs the pass once,
    // against its new parent) or is destroying it, in which case it is already inactive.
}

void World::MakeSurvivor(Object* root) {
    auto it = std::find_if(sceneRoots.begin(), sceneRoots.end(),
                           [root](const auto& r) { return r.get() == root; });
    if (it == sceneRoots.end()) {
        return;
    }
    auto keep = *it;
    sceneRoots.erase(it);
    survivors.push_back(keep);
    MarkPassesStale();
}

void World::CollectPassComponents(const Object& object) {
    if (!object.activeInHierarchy || object.destroyed) {
        return;
    }
    for (const auto& c : object.components) {
        if (c->IsDestroyed()) {
            continue;
        }
        Hooks hooks = c->hooks;
        if (HasAny(hooks, Hooks::FixedTick)) {
            fixedTickList.push_back(c.get());
        }
        // The first-frame pass also opens OnFrame and OnFixedTick, so it takes them all.
        if (!c->firstFrameDone && HasAny(hooks, kFramePasses)) {
            firstFrameList.push_back(c.get());
        }
        if (HasAny(hooks, Hooks::Frame)) {
            frameList.push_back(c.get());
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        if (const Object* child = object.children[i].get()) {
            CollectPassComponents(*child);
        }
    }
}

void World::RefreshPassLists() {
    if (!passesStale) {
        return;
    }
    passesStale = false;
    fixedTickList.clear();
    firstFrameList.clear();
    frameList.clear();
    for (const auto& r : survivors) {
        CollectPassComponents(*r);
    }
    for (const auto& r : sceneRoots) {
        CollectPassComponents(*r);
    }
}

// Each pass visits the components that were active when it began: a hook that activates
// something makes it wait for the next pass, one that changes the tree rebuilds the lists
// before the next pass. Indexes, not iterators: nothing rebuilds a list during its pass.
// Until a hook changes the tree (which marks the lists stale), every listed component is
// still active and alive, so the check is only needed from then on.
void World::RunFixedTick() {
    RefreshPassLists();
    for (std::size_t i = 0; i < fixedTickList.size(); ++i) {
        Component* c = fixedTickList[i];
        if (c->firstFrameDone && (!passesStale || c->IsActiveAndEnabled())) {
            c->OnFixedTick();
        }
    }
}

void World::RunFirstFrame() {
    RefreshPassLists();
    if (firstFrameList.empty()) {
        return;
    }
    for (std::size_t i = 0; i < firstFrameList.size(); ++i) {
        Component* c = firstFrameList[i];
        if (!c->firstFrameDone && c->IsActiveAndEnabled()) {
            c->firstFrameDone = true;
            if (HasAny(c->hooks, Hooks::FirstFrame)) {
                c->OnFirstFrame();
            }
        }
    }
    // Those done leave; those skipped (hidden meanwhile) return with the next rebuild.
    std::erase_if(firstFrameList, [](const Component* c) { return c->firstFrameDone; });
}

void World::RunFrame() {
    RefreshPassLists();
    for (std::size_t i = 0; i < frameList.size(); ++i) {
        Component* c = frameList[i];
        if (c->firstFrameDone && (!passesStale || c->IsActiveAndEnabled())) {
            c->OnFrame();
        }
    }
}

void World::RunAppQuit() {
    std::vector<Component*> list;
    std::function<void(const Object&)> visit = [&](const Object& o) {
        for (const auto& c : o.Components()) {
            if (c->created && !c->IsDestroyed()) {
                list.push_back(c.get());
            }
        }
        for (const auto& child : o.Children()) {
            visit(*child);
        }
    };
    for (Object* r : Roots()) {
        visit(*r);
    }
    for (Component* c : list) {
        c->OnAppQuit();
    }
}

void World::RunDestroyHooks(Object& object) {
    for (const auto& c : object.components) {
        if (c->created && !c->destroyHooksRun) {
            c->destroyHooksRun = true;
            c->OnDestroyed();
        }
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        if (Object* child = object.children[i].get()) {
            RunDestroyHooks(*child);
        }
    }
}

void World::DestroyNow(Object& object) {
    auto keep = object.shared_from_this();
    object.destroyed = true;
    // Hidden first (the object stops being active), then destroyed.
    object.activeSelf = false;
    object.RefreshActivation();
    RunDestroyHooks(object);
    object.DetachFromParent();
}

void World::DestroyPending() {
    if (activationWalks > 0) {
        return;  // an activation walk holds plain pointers into the tree: at the next call
    }
    if (!pendingObjects.empty() || !pendingComponents.empty()) {
        MarkPassesStale();
    }
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        auto components = std::move(pendingComponents);
        pendingComponents.clear();
        for (const auto& weak : components) {
            auto c = weak.lock();
            if (!c || c->owner == nullptr) {
                continue;
            }
            Object& owner = *c->owner;
            if (c->shown) {
                c->shown = false;
                c->OnHidden();
            }
            if (Engine::Exists()) {
                Engine::Current().Tasks().StopTasksOf(*c);
            }
            if (c->created && !c->destroyHooksRun) {
                c->destroyHooksRun = true;
                c->OnDestroyed();
            }
            owner.RemoveComponent(*c);
        }
        auto objects = std::move(pendingObjects);
        pendingObjects.clear();
        for (const auto& weak : objects) {
            if (auto o = weak.lock()) {
                DestroyNow(*o);
            }
        }
    }
}

void World::LoadSceneNow(int index) {
    auto it = builders.find(index);
    if (it == builders.end()) {
        Log::Error("No scene is registered with index " + std::to_string(index));
        return;
    }
    auto old = sceneRoots;
    for (const auto& root : old) {
        Destroy(*root);
    }
    DestroyPending();
    currentScene = index;
    building = true;
    it->second();
    building = false;
    auto roots = Roots();
    for (Object* root : roots) {
        root->RefreshActivation();
    }
}

void World::PerformPendingSceneLoad() {
    if (!pendingScene) {
        return;
    }
    int index = *pendingScene;
    pendingScene.reset();
    LoadSceneNow(index);
}

void World::Clear() {
    MarkPassesStale();
    auto all = Roots();
    for (Object* root : all) {
        Destroy(*root);
    }
    DestroyPending();
    survivors.clear();
    sceneRoots.clear();
    pendingScene.reset();
    builders.clear();
    currentScene = -1;
}

}  // namespace platform
