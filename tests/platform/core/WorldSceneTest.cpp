/*
 * Checks how World swaps scenes: when a requested load takes effect, which objects outlive it and
 * in what order the hooks run. Scene builders create HookProbe components that share one trace of
 * "label.Hook" entries, and the tests step the engine and compare that trace with an exact list.
 * The builders capture by reference, so they also hand pointers and counters back to the test
 * body. Clearing the trace between steps separates the set-up hooks from those being checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "platform/core/World.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/HookProbe.h"
#include "support/engine/LoggedErrors.h"

using platform::FrameTask;
using platform::Object;
using platform::Weak;
using platform::World;
using Trace = std::vector<std::string>;

namespace {

// The loop has no exit, so flag is destroyed only when the coroutine frame itself is. That turns
// *alive into a sign of whether the task still exists, and the bool must outlive the task because
// the destructor writes to it.
FrameTask WaitForever(bool* alive) {
    struct Flag {
        bool* alive;
        ~Flag() { *alive = false; }
    } flag{alive};
    *alive = true;
    while (true) {
        co_await platform::NextFrame();
    }
}

class WorldSceneTest : public EngineFixture {
protected:
    HookProbe& Probe(const std::string& label, Object* parent = nullptr) {
        return Object::Create(label, parent).AddComponent<HookProbe>(label, trace);
    }

    // Drops the entries that end in hookSuffix. The size test comes first because the subtraction
    // below would wrap around for an entry shorter than the suffix. Without(".Frame") removes
    // "scene0.Frame" but keeps "scene1.FirstFrame", whose last six characters are "tFrame".
    Trace Without(const std::string& hookSuffix) const {
        Trace result;
        std::copy_if(
            trace.begin(), trace.end(), std::back_inserter(result), [&](const std::string& e) {
                return e.size() < hookSuffix.size() ||
                       e.compare(e.size() - hookSuffix.size(), hookSuffix.size(), hookSuffix) != 0;
            });
        return result;
    }

    Trace trace;
};

TEST_F(WorldSceneTest, LoadingASceneKeepsSurvivorsAndDestroysTheRest) {
    HookProbe* survivor = nullptr;
    HookProbe* survivorChild = nullptr;
    HookProbe* stays = nullptr;
    World::Instance().RegisterScene(0, [&] {
        survivor = &Probe("survivor");
        survivorChild = &Probe("survivor.child", &survivor->GetObject());
        survivor->GetObject().MarkSurviveSceneLoads();
        stays = &Probe("scene0");
        Probe("scene0.child", &stays->GetObject());
    });
    World::Instance().RegisterScene(1, [&] { Probe("scene1"); });
    World::Instance().LoadSceneNow(0);
    // Gets the FirstFrame hooks of scene 0 out of the way, as they would pass the ".Frame" filter
    // and show up in the list below.
    Step();
    bool taskAlive = false;
    stays->StartTask(WaitForever(&taskAlive));
    // The raw pointer stays dangles once the scene is gone, so only the weak handle may be asked
    // afterwards.
    Weak<Object> oldScene(stays->GetObject());
    Weak<HookProbe> keptProbe(survivorChild);

    trace.clear();
    stays->onFrame = [](HookProbe&) { World::Instance().LoadScene(1); };
    Step();
    // The load waits for the end of the frame: every pass of this frame ran as before.
    EXPECT_EQ(Without(".Frame"),
              (Trace{"scene0.Hidden", "scene0.child.Hidden", "scene0.Destroyed",
                     "scene0.child.Destroyed", "scene1.Created", "scene1.Shown"}));
    // The load is requested in the parent's Frame hook, so the child's single Frame entry shows
    // that the pass was not cut short.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "scene0.child.Frame"), 1);
    EXPECT_FALSE(oldScene);
    EXPECT_FALSE(taskAlive) << "tasks hosted in the old scene stop with it";
    EXPECT_EQ(World::Instance().CurrentScene(), 1);
    ASSERT_EQ(World::Instance().SurvivorRoots().size(), 1u);
    EXPECT_EQ(World::Instance().SurvivorRoots()[0].get(), &survivor->GetObject());
    ASSERT_EQ(World::Instance().SceneRoots().size(), 1u);
    EXPECT_EQ(World::Instance().SceneRoots()[0]->Name(), "scene1");
    EXPECT_EQ(keptProbe.Get(), survivorChild);
    EXPECT_TRUE(survivorChild->GetObject().ActiveInHierarchy());

    trace.clear();
    Step();
    // The newcomer's FirstFrame precedes the Frame hooks, the survivors get no second FirstFrame,
    // and survivors run before the scene's own objects.
    EXPECT_EQ(trace, (Trace{"scene1.FirstFrame", "survivor.Frame", "survivor.child.Frame",
                            "scene1.Frame"}));
}

TEST_F(WorldSceneTest, SceneIsBuiltCompletelyBeforeAnyOfItsHooksRun) {
    std::size_t childrenSeenByRoot = 0;
    LoadScene(0, [&] {
        HookProbe& root = Probe("root");
        // The child is added after this hook is set, so counting one child proves that Created
        // waited for the builder to return.
        root.onCreated = [&](HookProbe& self) {
            childrenSeenByRoot = self.GetObject().Children().size();
        };
        EXPECT_TRUE(trace.empty()) << "a hook ran while the scene was still being built";
        Probe("child", &root.GetObject());
    });
    EXPECT_EQ(childrenSeenByRoot, 1u);
    EXPECT_EQ(trace, (Trace{"root.Created", "root.Shown", "child.Created", "child.Shown"}));
}

TEST_F(WorldSceneTest, ReloadingTheSameSceneBuildsItAfresh) {
    int builds = 0;
    LoadScene(0, [&] {
        ++builds;
        Probe("only");
    });
    // The index stays 0 across the reload, so a weak handle to the old root is what tells a
    // rebuilt scene from a kept one.
    Weak<Object> first(World::Instance().SceneRoots().front().get());
    World::Instance().LoadScene(0);
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(first);
    EXPECT_EQ(World::Instance().SceneRoots().size(), 1u);
}

TEST_F(WorldSceneTest, UnknownSceneIsReportedAndTheCurrentOneStays) {
    LoggedErrors::Expect("No scene is registered with index 7");
    LoadScene(0, [&] { Probe("only"); });
    trace.clear();
    World::Instance().LoadScene(7);
    Step();
    EXPECT_EQ(World::Instance().CurrentScene(), 0);
    EXPECT_EQ(World::Instance().SceneRoots().size(), 1u);
    // The old scene gets its ordinary first frame, with no Hidden or Destroyed entry before it.
    EXPECT_EQ(Without(".Frame"), (Trace{"only.FirstFrame"}));
}

}  // namespace
