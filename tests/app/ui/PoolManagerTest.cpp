/*
 * Exercises pools that build entries from registered templates, lend them out and take them back.
 * Setups go into the static PoolConfig, the first PoolManager::Get turns them into pools under one
 * "Pools" root, and Return brings an entry home. All of this state is static, so setups must be
 * registered before the first Get and the fixture resets both classes around each test. The build
 * counter tells a reused entry from a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "support/engine/EngineFixture.h"
#include "ui/Pool.h"
#include "ui/PoolConfig.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

using platform::Object;

namespace {

// Counts how often the pools copy it.
int builds = 0;

// The template function runs once for each entry a pool makes, so the counter equals the number of
// entries built. The child makes each entry a small tree instead of a single object.
std::shared_ptr<Object> Entry() {
    ++builds;
    auto root = Object::CreateDetached("Entry");
    root->AddComponent<PoolObject>();
    Object::Create("child", root.get());
    return root;
}

// Lacks the PoolObject component, so a pool cannot use what it builds.
std::shared_ptr<Object> NotAnEntry() {
    return Object::CreateDetached("Plain");
}

class PoolManagerTest : public EngineFixture {
protected:
    PoolManagerTest() {
        builds = 0;
        PoolManager::Reset();
        PoolConfig::Reset();
    }
    ~PoolManagerTest() override {
        PoolManager::Reset();
        PoolConfig::Reset();
    }

    static Object* PoolsRoot() { return PoolManager::parent.Get(); }

    static int RootsNamed(const std::string& name) {
        int count = 0;
        for (Object* root : platform::World::Instance().Roots()) {
            // A destroyed root can stay listed until the frame ends, so it is left out of the
            // count.
            count += root->Name() == name && !root->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PoolManagerTest, FirstGetBuildsEveryPoolAndTheRootOnce) {
    PoolConfig::Register(PoolSetup(&Entry, "SectionPanel", 0));
    PoolConfig::Register(PoolSetup(nullptr, "Missing", 7));  // no template: skipped
    PoolConfig::Register(PoolSetup(&Entry, "LessonPanel", 1));

    PoolObject* lesson = PoolManager::Get(1);
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->GetObject().Name(), "LessonPanel(Pool)");
    // A second Get for another id must reuse the pools and the root made by the first.
    PoolManager::Get(0);
    EXPECT_EQ(PoolManager::Get(7), nullptr) << "a setup without a template makes no pool";
    EXPECT_EQ(PoolManager::Get(2), nullptr) << "an undeclared id yields none";

    // Pools keep the order of registration. The skipped setup 7 leaves no gap, so id 1 sits at
    // index 1.
    ASSERT_EQ(PoolManager::pools.size(), 2u);
    EXPECT_EQ(PoolManager::pools[0].Id(), 0);
    EXPECT_EQ(PoolManager::pools[1].Id(), 1);
    EXPECT_EQ(RootsNamed("Pools"), 1);
    ASSERT_NE(PoolsRoot(), nullptr);
    EXPECT_EQ(lesson->GetObject().Parent(), PoolsRoot());
    EXPECT_TRUE(lesson->GetObject().ActiveSelf());
    EXPECT_FALSE(lesson->free);
    EXPECT_TRUE(lesson->init);

    // The root survives a scene load.
    LoadScene(1, [] { Object::Create("SceneRoot"); });
    EXPECT_NE(PoolsRoot(), nullptr);
    EXPECT_EQ(RootsNamed("Pools"), 1);
}

TEST_F(PoolManagerTest, MissingConfigurationYieldsNone) {
    EXPECT_TRUE(PoolConfig::Pools().empty());
    EXPECT_EQ(PoolManager::Get(0), nullptr);
    // An empty configuration still counts as initialised, though it yields no pools.
    EXPECT_TRUE(PoolManager::init);
}

TEST_F(PoolManagerTest, ReturnedEntryIsHandedOutAgainAndTwoHeldEntriesDiffer) {
    PoolConfig::Register(PoolSetup(&Entry, "SectionPanel", 0));
    Object& screen = Object::Create("Screen");

    PoolObject* first = PoolManager::Get(0);
    // Moves the entry away as a borrowing screen would, so that Return has to bring it back under
    // the pools' root.
    first->GetObject().SetParent(&screen);
    first->Return();
    EXPECT_TRUE(first->free);
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_EQ(first->GetObject().Parent(), PoolsRoot());

    // The returned entry is lent again, with one build so far. It is then held, so the next Get
    // has to build the second.
    EXPECT_EQ(PoolManager::Get(0), first) << "Get, Return, Get hands out the same object";
    PoolObject* second = PoolManager::Get(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(PoolManager::pools[0].spawned.size(), 2u);
    EXPECT_EQ(builds, 2);

    // ReturnAll frees both; the pool never shrinks and builds nothing more.
    PoolManager::pools[0].ReturnAll();
    EXPECT_TRUE(first->free);
    EXPECT_TRUE(second->free);
    EXPECT_EQ(PoolManager::Get(0), first) << "the first free slot wins";
    EXPECT_EQ(PoolManager::Get(0), second);
    // Both entries are held again, so a third one is built and the counter goes from 2 to 3.
    EXPECT_NE(PoolManager::Get(0), nullptr);
    EXPECT_EQ(builds, 3);
}

TEST_F(PoolManagerTest, EntryDestroyedWithItsScreenIsMadeAgainInItsSlot) {
    PoolConfig::Register(PoolSetup(&Entry, "LessonPanel", 1));
    LoadScene(1, [] { Object::Create("Screen"); });
    Object* screen = platform::World::Instance().SceneRoots().front().get();

    // `held` takes slot 0 and `idle` slot 1. Only `held` moves under the screen; `idle` goes back
    // to the pools' root, which survives scene loads.
    PoolObject* held = PoolManager::Get(1);
    PoolObject* idle = PoolManager::Get(1);
    held->GetObject().SetParent(screen);
    idle->Return();

    LoadScene(1, [] { Object::Create("Screen"); });  // destroys the screen and `held`
    ASSERT_EQ(PoolManager::pools[0].spawned.size(), 2u);
    // The slot remains in the list but its handle is empty, which is what lets the next Get refill
    // it in place.
    EXPECT_FALSE(PoolManager::pools[0].spawned[0]);

    PoolObject* again = PoolManager::Get(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PoolManager::pools[0].spawned.size(), 2u) << "refilled, not appended";
    EXPECT_TRUE(PoolManager::pools[0].spawned[0].Is(again));
    EXPECT_EQ(again->GetObject().Name(), "LessonPanel(Pool)");
    EXPECT_EQ(PoolManager::Get(1), idle) << "the idle entry survived the scene load";
}

TEST_F(PoolManagerTest, EntryDestroyedThisFrameStillHasItsSlotRefilled) {
    PoolConfig::Register(PoolSetup(&Entry, "LessonPanel", 1));
    Object& screen = Object::Create("Screen");
    PoolObject* held = PoolManager::Get(1);
    held->GetObject().SetParent(&screen);
    platform::Destroy(screen);  // marked at once, freed at the end of the frame

    // The old entry still exists in memory at this point, so an empty handle cannot be the only
    // sign of a lost entry; being marked as destroyed has to count too.
    PoolObject* again = PoolManager::Get(1);
    EXPECT_NE(again, held);
    EXPECT_EQ(PoolManager::pools[0].spawned.size(), 1u);
}

TEST_F(PoolManagerTest, WithoutSwitchActiveIdleEntriesStayActiveUnderThePoolsRoot) {
    // The last argument turns off the switching of the active state, so Return only marks the
    // entry free and moves it.
    PoolConfig::Register(PoolSetup(&Entry, "GamePanel", 2, false));
    Object& screen = Object::Create("Screen");
    PoolObject* entry = PoolManager::Get(2);
    EXPECT_FALSE(entry->switchActive);
    EXPECT_TRUE(entry->GetObject().ActiveInHierarchy());
    entry->GetObject().SetParent(&screen);
    entry->Return();
    EXPECT_TRUE(entry->free);
    EXPECT_EQ(entry->GetObject().Parent(), PoolsRoot());
    EXPECT_TRUE(entry->GetObject().ActiveInHierarchy());
}

TEST_F(PoolManagerTest, ObjectsNoPoolMadeAreDestroyedOnReturnAndTemplatesWithoutEntryYieldNone) {
    PoolConfig::Register(PoolSetup(&NotAnEntry, "Plain", 3));
    EXPECT_EQ(PoolManager::Get(3), nullptr);
    // The pool itself exists, but the unusable object is not kept in a slot.
    EXPECT_TRUE(PoolManager::pools[0].spawned.empty());

    Object& stray = Object::Create("Stray");
    auto& component = stray.AddComponent<PoolObject>();
    // This component was added by hand and belongs to no pool, so there is nowhere to return it
    // and its object is destroyed.
    component.Return();
    EXPECT_TRUE(stray.IsDestroyed());
}

}  // namespace
