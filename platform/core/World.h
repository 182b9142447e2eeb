#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

using SceneBuilder = std::function<void()>;

// The tree: the objects that survive scene loads, then the current scene's roots.
// Scenes are built by registered builder functions and loaded by index at the end of
// a frame; loading destroys every object of the previous scene but the survivors.
class World {
public:
    static World& Instance();

    void RegisterScene(int index, SceneBuilder builder);
    // Takes effect at the end of the current frame.
    void LoadScene(int index);
    // Builds a scene at once (start-up, and tests that do not run frames to get there).
    void LoadSceneNow(int index);
    std::optional<int> PendingScene() const { return pendingScene; }
    int CurrentScene() const { return currentScene; }

    const std::vector<std::shared_ptr<Object>>& SurvivorRoots() const { return survivors; }
    const std::vector<std::shared_ptr<Object>>& SceneRoots() const { return sceneRoots; }
    std::vector<Object*> Roots() const;

    // Frame passes, in tree order over active components.
    void RunFixedTick();
    void RunFirstFrame();
    void RunFrame();
    void RunAppQuit();
    void DestroyPending();
    void PerformPendingSceneLoad();

    // Destroys everything (tests, shutdown).
    void Clear();

    bool IsBuildingScene() const { return building; }

    // Something the frame passes depend on changed (activation, order, components).
    static void MarkPassesStale() { passesStale = true; }

    // Counts the activation walks in progress: objects are not freed under them.
    struct ActivationWalk {
        ActivationWalk() { ++activationWalks; }
        ~ActivationWalk() { --activationWalks; }
        ActivationWalk(const ActivationWalk&) = delete;
        ActivationWalk& operator=(const ActivationWalk&) = delete;
    };

private:
    friend class Object;
    friend void Destroy(Object& object);
    friend void Destroy(Component& component);

    void AddRoot(const std::shared_ptr<Object>& root);
    void RemoveRoot(Object* root);
    void MakeSurvivor(Object* root);
    // The components each frame pass visits, in tree order, rebuilt only when the tree
    // changed since the last pass.
    void RefreshPassLists();
    void CollectPassComponents(const Object& object);
    void DestroyNow(Object& object);
    void RunDestroyHooks(Object& object);

    std::vector<std::shared_ptr<Object>> survivors;
    std::vector<std::shared_ptr<Object>> sceneRoots;
    std::vector<std::weak_ptr<Object>> pendingObjects;
    std::vector<std::weak_ptr<Component>> pendingComponents;
    std::map<int, SceneBuilder> builders;
    std::optional<int> pendingScene;
    int currentScene = -1;
    bool building = false;
    // Raw pointers: components are freed only by DestroyPending and Clear, which mark the
    // lists stale, and each is checked again before its hook runs.
    std::vector<Component*> fixedTickList;
    std::vector<Component*> firstFrameList;
    std::vector<Component*> frameList;
    static inline bool passesStale = true;
    static inline int activationWalks = 0;
};

}  // namespace platform
