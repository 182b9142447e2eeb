/*
 * Pins down when component hooks run and in what order, as objects are activated, moved, stepped
 * and destroyed. Each HookProbe appends "label.Hook" entries to one shared trace, which a test
 * clears before the step it studies and then compares whole, so an extra hook fails it as surely
 * as a missing one. LoadScene first runs the building callback and then the activation hooks, and
 * Step runs frames: a first-frame pass, a frame pass, then the pending destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Weak.h"
#include "platform/core/World.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/HookProbe.h"

using platform::Object;
using platform::Weak;
using Trace = std::vector<std::string>;

namespace {

// The trace belongs to the fixture and the probes write to it by reference, so a test can clear it
// at any time but must not replace it with a copy.
class ComponentHooksTest : public EngineFixture {
protected:
    // Adds a probe to a new object; `active` is set before any hook can run.
    HookProbe& Probe(const std::string& label, Object* parent = nullptr, bool active = true) {
        Object& o = Object::Create(label, parent);
        // Must come before AddComponent. On an object that is already active, adding the probe
        // could run its hooks before the object was switched off.
        o.SetActive(active);
        return o.AddComponent<HookProbe>(label, trace);
    }

    // The trace without the per-frame entries, for the tests that follow activation only.
    Trace Lifecycle() const {
        Trace result;
        // Filters by the label's suffix, so a probe label must not itself contain ".Frame" or
        // ".FirstFrame".
        for (const auto& entry : trace) {
            if (entry.find(".Frame") == std::string::npos &&
                entry.find(".FirstFrame") == std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    }

    Trace trace;
};

TEST_F(ComponentHooksTest, ObjectBuiltInactiveIsCreatedOnlyWhenFirstActivated) {
    Object* child = nullptr;
    LoadScene(0, [&] {
        HookProbe& root = Probe("root");
        child = &Probe("child", &root.GetObject(), false).GetObject();
    });
    // Compared unfiltered: loading runs the activation hooks but no frame. The inactive child has
    // no entry at all, not even Created.
    EXPECT_EQ(trace, (Trace{"root.Created", "root.Shown"}));
    Step(3);
    EXPECT_EQ(Lifecycle(), (Trace{"root.Created", "root.Shown"}));

    trace.clear();
    child->SetActive(true);
    // The hooks ran inside SetActive, not at the next frame.
    EXPECT_EQ(trace, (Trace{"child.Created", "child.Shown"}));

    trace.clear();
    // Created belongs to the first activation alone, so a second round gives just Hidden and
    // Shown.
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_EQ(trace, (Trace{"child.Hidden", "child.Shown"}));
}

TEST_F(ComponentHooksTest, ChildOfInactiveParentWaitsForTheParent) {
    Object* parent = nullptr;
    LoadScene(0, [&] {
        parent = &Probe("parent", nullptr, false).GetObject();
        Probe("child", parent);
    });
    Step();
    EXPECT_TRUE(trace.empty());
    // The child's own flag was set all along; it waited only because its parent was inactive. One
    // call therefore starts both, the parent completely before the child.
    parent->SetActive(true);
    EXPECT_EQ(trace, (Trace{"parent.Created", "parent.Shown", "child.Created", "child.Shown"}));
}

TEST_F(ComponentHooksTest, FirstFrameRunsOnceBeforeTheFirstFrameAndOnlyWhileActive) {
    HookProbe* probe = nullptr;
    LoadScene(0, [&] { probe = &Probe("p"); });
    Object& o = probe->GetObject();

    // Shown and hidden again before any frame ran: no first frame yet.
    o.SetActive(false);
    // Frames pass while the object is hidden, and they must not use up its first frame.
    Step(2);
    EXPECT_EQ(Lifecycle(), (Trace{"p.Created", "p.Shown", "p.Hidden"}));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.FirstFrame"), 0);

    trace.clear();
    o.SetActive(true);
    Step(2);
    // Two steps give one FirstFrame and two Frames, because the first frame runs both hooks.
    EXPECT_EQ(trace, (Trace{"p.Shown", "p.FirstFrame", "p.Frame", "p.Frame"}));

    trace.clear();
    // Hiding and showing again between frames does not bring FirstFrame back, as it has already
    // run once.
    o.SetActive(false);
    o.SetActive(true);
    Step();
    EXPECT_EQ(trace, (Trace{"p.Hidden", "p.Shown", "p.Frame"}));
}

TEST_F(ComponentHooksTest, ObjectActivatedDuringTheFramePassStartsOnTheNextFrame) {
    HookProbe* late = nullptr;
    LoadScene(0, [&] {
        HookProbe& first = Probe("first");
        late = &Probe("late", nullptr, false);
        // Runs on every frame, but from the second one on the object is already active, so the
        // call adds no hooks.
        first.onFrame = [&](HookProbe&) { late->GetObject().SetActive(true); };
    });
    Step();
    EXPECT_EQ(Lifecycle(), (Trace{"first.Created", "first.Shown", "late.Created", "late.Shown"}));
    // The late object comes after "first" in the tree, so the running pass would have reached it.
    // It must be left out all the same, or it would get a Frame before its FirstFrame.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late.Frame"), 0);
    trace.clear();
    Step();
    // The first-frame pass comes before the frame pass, so "late" starts ahead of "first".
    EXPECT_EQ(trace, (Trace{"late.FirstFrame", "first.Frame", "late.Frame"}));
}

TEST_F(ComponentHooksTest, ActivationChangedInsideAHookTakesEffectBeforeSetActiveReturns) {
    struct Case {
        const char* name;
        bool childStartsActive;
        Trace expected;
    };
    const Case cases[] = {
        // The parent's OnShown activates its inactive child: the child's hooks run inside
        // that call, before the parent's next sibling.
        {"activate",
         false,
         {"parent.Created", "parent.Shown", "child.Created", "child.Shown", "<returned>",
          "sibling.Created", "sibling.Shown"}},
        // The parent's OnShown deactivates its child before the pass reaches it: the child
        // is never created.
        {"deactivate",
         true,
         {"parent.Created", "parent.Shown", "<returned>", "sibling.Created", "sibling.Shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's objects first, and the trace is cleared after that, so hooks
        // recorded during the removal cannot leak into this case.
        platform::World::Instance().Clear();
        trace.clear();
        LoadScene(0, [&] {
            HookProbe& parent = Probe("parent");
            Object& child = Probe("child", &parent.GetObject(), c.childStartsActive).GetObject();
            Probe("sibling");
            // Can be set after the probe was added because hooks wait until the building callback
            // has returned.
            parent.onShown = [&](HookProbe&) {
                child.SetActive(!c.childStartsActive);
                // Marks the point where SetActive came back, so the trace tells hooks that ran
                // inside the call from those that ran after it.
                trace.push_back("<returned>");
            };
        });
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(ComponentHooksTest, HookThatDeactivatesItsObjectStopsThePassForThatObject) {
    LoadScene(0, [&] {
        HookProbe& a = Probe("a");
        a.GetObject().AddComponent<HookProbe>("a2", trace);
        Probe("a.child", &a.GetObject());
        // The pass has to check the object again after each hook: here the first component's Shown
        // switches it off while the second component and the child are still waiting.
        a.onShown = [](HookProbe& self) { self.GetObject().SetActive(false); };
    });
    // The second component and the child never become shown; the first is hidden again.
    EXPECT_EQ(trace, (Trace{"a.Created", "a.Shown", "a.Hidden"}));
}

// A depth-first pass finishes a whole branch before the next sibling, so A1a comes before A2. The
// same order is expected of the activation, first-frame and frame passes.
TEST_F(ComponentHooksTest, PassesVisitTheTreeDepthFirstWithSurvivorsFirst) {
    LoadScene(0, [&] {
        HookProbe& a = Probe("A");
        HookProbe& a1 = Probe("A1", &a.GetObject());
        Probe("A1a", &a1.GetObject());
        Probe("A2", &a.GetObject());
        Probe("B");
    });
    EXPECT_EQ(Lifecycle(), (Trace{"A.Created", "A.Shown", "A1.Created", "A1.Shown", "A1a.Created",
                                  "A1a.Shown", "A2.Created", "A2.Shown", "B.Created", "B.Shown"}));
    // A survivor made after the scene's objects still comes first in every pass.
    HookProbe& s = Probe("S");
    Probe("S1", &s.GetObject());
    // Marking the parent is enough: S1 moves to the front along with it.
    s.GetObject().MarkSurviveSceneLoads();

    // The hooks from creating S and S1 have already run, so clearing here leaves only what the
    // step records.
    trace.clear();
    Step();
    // Seven objects give fourteen entries, and the first-frame pass covers the whole tree before
    // any Frame runs. The two passes are not interleaved per object.
    EXPECT_EQ(trace,
              (Trace{"S.FirstFrame", "S1.FirstFrame", "A.FirstFrame", "A1.FirstFrame",
                     "A1a.FirstFrame", "A2.FirstFrame", "B.FirstFrame", "S.Frame", "S1.Frame",
                     "A.Frame", "A1.Frame", "A1a.Frame", "A2.Frame", "B.Frame"}));
}

TEST_F(ComponentHooksTest, DestroyIsMarkedAtOnceAndCarriedOutAtTheEndOfTheFrame) {
    HookProbe* victim = nullptr;
    HookProbe* child = nullptr;
    Trace seenInFrame;
    LoadScene(0, [&] {
        HookProbe& killer = Probe("killer");
        // Created after the killer, so the frame pass would reach it later in the same frame. A
        // missing victim.Frame therefore shows that the mark took effect in the middle of the
        // pass.
        victim = &Probe("victim");
        child = &Probe("child", &victim->GetObject());
        killer.onFrame = [&](HookProbe&) {
            platform::Destroy(victim->GetObject());
            // A copy taken right after Destroy returns, used below to show that Hidden had not run
            // inside the call.
            seenInFrame = trace;
        };
    });
    // Taken before the step, because the raw pointers may no longer be followed once the objects
    // have been destroyed.
    Weak<Object> victimObject(victim->GetObject());
    Weak<Object> childObject(child->GetObject());
    Weak<HookProbe> childProbe(child);
    trace.clear();
    Step();
    // Marked at once: every weak reference reads empty while the frame still runs, and
    // the destroyed objects' own frame hooks did not run after the Destroy.
    EXPECT_TRUE(victimObject.Get() == nullptr);
    EXPECT_TRUE(childObject.Get() == nullptr);
    EXPECT_TRUE(childProbe.Get() == nullptr);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "victim.Frame"), 0);
    EXPECT_EQ(std::count(seenInFrame.begin(), seenInFrame.end(), "victim.Hidden"), 0);
    // Carried out at the end of the frame: hidden first, then destroyed, children with it.
    EXPECT_EQ(Lifecycle(),
              (Trace{"victim.Hidden", "child.Hidden", "victim.Destroyed", "child.Destroyed"}));
    // Only the killer is left; the child went with its parent and was not moved up to be a root.
    EXPECT_EQ(platform::World::Instance().SceneRoots().size(), 1u);
    // Get already reads empty from the mark alone, so the release of the object is checked through
    // Lock.
    EXPECT_TRUE(victimObject.Lock() == nullptr) << "the destroyed object was not freed";
}

TEST_F(ComponentHooksTest, DestroyedComponentLeavesItsObjectAlone) {
    HookProbe* keep = nullptr;
    HookProbe* drop = nullptr;
    LoadScene(0, [&] {
        keep = &Probe("keep");
        drop = &keep->GetObject().AddComponent<HookProbe>("drop", trace);
    });
    trace.clear();
    // Marks the component alone. Lookups skip it at once, as the next two checks show, while its
    // hooks wait for the end of the frame.
    platform::Destroy(*drop);
    EXPECT_EQ(keep->GetObject().GetComponent<HookProbe>(), keep);
    EXPECT_EQ(keep->GetObject().GetComponents<HookProbe>().size(), 1u);
    EXPECT_TRUE(trace.empty());
    Step();
    // The dropped component gets no FirstFrame or Frame, since it was marked before the step. Its
    // Hidden and Destroyed follow the frame hooks of the one that stays.
    EXPECT_EQ(trace, (Trace{"keep.FirstFrame", "keep.Frame", "drop.Hidden", "drop.Destroyed"}));
    EXPECT_EQ(keep->GetObject().Components().size(), 1u);
}

// Destroyed pairs with Created: a component that was never created gets neither Hidden nor
// Destroyed.
TEST_F(ComponentHooksTest, DestroyingAnObjectThatWasNeverActiveRunsNoHooks) {
    Object* never = nullptr;
    LoadScene(0, [&] { never = &Probe("never", nullptr, false).GetObject(); });
    platform::Destroy(*never);
    Step();
    EXPECT_TRUE(trace.empty());
}

TEST_F(ComponentHooksTest, ReparentingKeepsActivationWhenTheStateDoesNotChange) {
    // The moved object starts out active in every row, so the expected trace depends only on the
    // new parent's state. Where it came from, a root or another parent, must make no difference.
    struct Case {
        const char* name;
        bool fromRoot;
        bool targetActive;
        Trace expected;
    };
    const Case cases[] = {
        {"root under active parent", true, true, {}},
        {"child under active parent", false, true, {}},
        {"root under inactive parent", true, false, {"moved.Hidden"}},
        {"child under inactive parent", false, false, {"moved.Hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookProbe* moved = nullptr;
        Object* target = nullptr;
        // Loading again replaces the previous case's scene; the trace is cleared only afterwards,
        // so hooks from that change are not compared.
        LoadScene(0, [&] {
            target = &Probe("target", nullptr, c.targetActive).GetObject();
            Object* from = c.fromRoot ? nullptr : &Probe("from").GetObject();
            moved = &Probe("moved", from);
        });
        trace.clear();
        moved->GetObject().SetParent(target);
        // Under an active parent nothing runs, not even a Hidden and Shown pair, so a move must
        // not switch the object off and on again. Under an inactive one it is hidden once.
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(moved->GetObject().Parent(), target);
        // The object's own flag is untouched by the move, so its effective state simply equals the
        // target's.
        EXPECT_EQ(moved->GetObject().ActiveInHierarchy(), c.targetActive);
    }
}

}  // namespace
