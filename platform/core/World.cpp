#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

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
}

void World::CollectActiveComponents(std::vector<Component*>& out) const {
    out.clear();
    std::function<void(const Object&)> visit = [&](const Object& o) {
        if (!o.ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : o.Components()) {
            if (!c->IsDestroyed()) {
                out.push_back(c.get());
            }
        }
        for (const auto& child : o.Children()) {
            visit(*child);
        }
    };
    for (const auto& r : survivors) {
        visit(*r);
    }
    for (const auto& r : sceneRoots) {
        visit(*r);
    }
}

// Components are only freed at the end of a frame, so the raw pointers collected for one
// pass stay valid through it; each is checked again before its hook runs.
void World::RunFixedTick() {
    CollectActiveComponents(scratch);
    auto list = scratch;
    for (Component* c : list) {
        if (c->IsActiveAndEnabled() && c->firstFrameDone) {
            c->OnFixedTick();
        }
    }
}

void World::RunFirstFrame() {
    CollectActiveComponents(scratch);
    auto list = scratch;
    for (Component* c : list) {
        if (!c->firstFrameDone && c->IsActiveAndEnabled()) {
            c->firstFrameDone = true;
            c->OnFirstFrame();
        }
    }
}

void World::RunFrame() {
    CollectActiveComponents(scratch);
    auto list = scratch;
    for (Component* c : list) {
        if (c->firstFrameDone && c->IsActiveAndEnabled()) {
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
    for (const auto& child : object.children) {
        RunDestroyHooks(*child);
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
            auto& list = owner.components;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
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
