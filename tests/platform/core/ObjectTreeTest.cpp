#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/HookProbe.h"

using platform::Hooks;
using platform::Object;
using Names = std::vector<std::string>;
using Trace = std::vector<std::string>;

namespace {

class ObjectTreeTest : public EngineFixture {
protected:
    static Names NamesOf(const Object& parent) {
        Names names;
        for (const auto& child : parent.Children()) {
            names.push_back(child->Name());
        }
        return names;
    }

    static Names SiblingIndexes(const Object& parent) {
        Names indexes;
        for (const auto& child : parent.Children()) {
            indexes.push_back(child->Name() + "@" + std::to_string(child->SiblingIndex()));
        }
        return indexes;
    }

    // A member, so probes hidden by the teardown still have it.
    Trace trace;
};

// Children leave, move and come back in every pattern the lists use (emptied from either
// end, taken from the middle, moved to the end, to the front, one step); after each step
// the order, the indexes and Child() agree.
TEST_F(ObjectTreeTest, ChildrenKeepTheirOrderThroughRemovalsAndMoves) {
    Object& a = Object::Create("a");
    Object& b = Object::Create("b");
    std::vector<Object*> kids;
    for (const char* name : {"0", "1", "2", "3", "4", "5"}) {
        kids.push_back(&Object::Create(name, &a));
    }
    struct Step {
        const char* name;
        std::function<void()> change;
        Names inA;
        Names inB;
    };
    const Step steps[] = {
        {"take from the middle", [&] { kids[2]->SetParent(&b); }, {"0", "1", "3", "4", "5"}, {"2"}},
        {"take the first two",
         [&] {
             kids[0]->SetParent(&b);
             kids[1]->SetParent(&b);
         },
         {"3", "4", "5"},
         {"2", "0", "1"}},
        {"move to the end",
         [&] { kids[3]->SetSiblingIndex(99); },
         {"4", "5", "3"},
         {"2", "0", "1"}},
        {"move to the front",
         [&] { kids[1]->SetSiblingIndex(0); },
         {"4", "5", "3"},
         {"1", "2", "0"}},
        {"move one step", [&] { kids[1]->SetSiblingIndex(1); }, {"4", "5", "3"}, {"2", "1", "0"}},
        {"give back from the end",
         [&] {
             kids[0]->SetParent(&a);
             kids[1]->SetParent(&a);
             kids[2]->SetParent(&a);
         },
         {"4", "5", "3", "0", "1", "2"},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(NamesOf(a), step.inA);
        EXPECT_EQ(NamesOf(b), step.inB);
        for (Object* parent : {&a, &b}) {
            for (std::size_t i = 0; i < parent->Children().size(); ++i) {
                EXPECT_EQ(parent->Children()[i]->SiblingIndex(), static_cast<int>(i));
                EXPECT_EQ(parent->Child(i), parent->Children()[i].get());
            }
        }
    }
}

// A thousand children moved between two parents, one at a time in both directions, end
// up in the order they moved in, with nothing lost or doubled.
TEST_F(ObjectTreeTest, ManyChildrenMovedBackAndForthStayInMoveOrder) {
    Object& from = Object::Create("from");
    Object& to = Object::Create("to");
    std::vector<Object*> kids;
    for (int i = 0; i < 1000; ++i) {
        kids.push_back(&Object::Create(std::to_string(i), &from));
    }
    for (int round = 0; round < 3; ++round) {
        for (Object* kid : kids) {
            kid->SetParent(&to);
        }
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            (*it)->SetParent(&from);
        }
    }
    ASSERT_EQ(from.Children().size(), kids.size());
    EXPECT_TRUE(to.Children().empty());
    for (std::size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(from.Child(i), kids[kids.size() - 1 - i]);
    }
    EXPECT_EQ(SiblingIndexes(from).back(), "0@999");
}

// A hook that moves its object's siblings around while the activation walk is in their
// parent still gives every child that stays its hooks, once, in the new order.
TEST_F(ObjectTreeTest, ActivationWalkSurvivesSiblingsMovedByAHook) {
    Object* parent = nullptr;
    Object* elsewhere = nullptr;
    LoadScene(0, [&] {
        parent = &Object::Create("parent");
        parent->SetActive(false);
        elsewhere = &Object::Create("elsewhere");
        elsewhere->SetActive(false);
        for (const char* name : {"a", "b", "c", "d"}) {
            Object::Create(name, parent).AddComponent<HookProbe>(name, trace);
        }
    });
    HookProbe& first = *parent->Child(0)->GetComponent<HookProbe>();
    first.onShown = [&](HookProbe&) {
        parent->Child(3)->SetSiblingIndex(1);    // d moves before b
        parent->Child(2)->SetParent(elsewhere);  // b leaves
    };
    parent->SetActive(true);
    EXPECT_EQ(trace,
              (Trace{"a.Created", "a.Shown", "d.Created", "d.Shown", "c.Created", "c.Shown"}));
    EXPECT_EQ(NamesOf(*parent), (Names{"a", "d", "c"}));
}

class Declared : public platform::Component {
public:
    Declared(Hooks hooks, Trace& trace) : trace(trace) { DeclareHooks(hooks); }
    void OnFirstFrame() override { trace.push_back("FirstFrame"); }
    void OnFrame() override { trace.push_back("Frame"); }
    void OnFixedTick() override { trace.push_back("FixedTick"); }
    Trace& trace;
};

// A derived class adds to the hooks its base declared.
class DeclaredMore : public Declared {
public:
    DeclaredMore(Trace& trace) : Declared(Hooks::None, trace) { DeclareHooks(Hooks::Frame); }
};

// The frame passes call what a class declared and nothing else; a class that declares
// nothing gets every hook, as before declarations existed.
TEST_F(ObjectTreeTest, FramePassesCallTheDeclaredHooksOnly) {
    struct Case {
        const char* name;
        std::function<void(Object&, Trace&)> add;
        Trace expected;
    };
    const Case cases[] = {
        {"nothing", [](Object& o, Trace& t) { o.AddComponent<Declared>(Hooks::None, t); }, {}},
        {"frame only",
         [](Object& o, Trace& t) { o.AddComponent<Declared>(Hooks::Frame, t); },
         {"Frame", "Frame"}},
        {"first frame and fixed tick",
         [](Object& o, Trace& t) {
             o.AddComponent<Declared>(Hooks::FirstFrame | Hooks::FixedTick, t);
         },
         {"FirstFrame", "FixedTick"}},
        {"added by a derived class",
         [](Object& o, Trace& t) { o.AddComponent<DeclaredMore>(t); },
         {"Frame", "Frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::World::Instance().Clear();
        trace.clear();
        Object& o = Object::Create("o");
        c.add(o, trace);
        // Two frames of a fixed step each: the first step comes before the first frame.
        Step(2, 0.02);
        EXPECT_EQ(trace, c.expected);
    }
    // Undeclared (the probe) gets all three.
    platform::World::Instance().Clear();
    trace.clear();
    HookProbe& probe = Object::Create("p").AddComponent<HookProbe>("p", trace);
    probe.recordFixedTick = true;
    Step(2, 0.02);
    EXPECT_EQ(trace,
              (Trace{"p.Created", "p.Shown", "p.FirstFrame", "p.Frame", "p.FixedTick", "p.Frame"}));
}

// The passes' lists follow the tree between frames: components added, shown, hidden,
// moved and destroyed after the lists were built are seen at the next frame.
TEST_F(ObjectTreeTest, FramePassesFollowTreeChangesBetweenFrames) {
    Object& a = Object::Create("a");
    Object& b = Object::Create("b");
    a.AddComponent<HookProbe>("a", trace);
    HookProbe& bProbe = b.AddComponent<HookProbe>("b", trace);
    Step();
    auto frames = [&] {
        trace.clear();
        Step();
        Trace result;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(result),
                     [](const std::string& e) { return e.ends_with(".Frame"); });
        return result;
    };
    EXPECT_EQ(frames(), (Trace{"a.Frame", "b.Frame"}));
    Object& c = Object::Create("c", &a);
    c.AddComponent<HookProbe>("c", trace);
    EXPECT_EQ(frames(), (Trace{"a.Frame", "c.Frame", "b.Frame"}));
    c.SetParent(&b);
    EXPECT_EQ(frames(), (Trace{"a.Frame", "b.Frame", "c.Frame"}));
    b.SetActive(false);
    EXPECT_EQ(frames(), (Trace{"a.Frame"}));
    b.SetActive(true);
    platform::Destroy(bProbe);
    EXPECT_EQ(frames(), (Trace{"a.Frame", "c.Frame"}));
    platform::Destroy(c);
    EXPECT_EQ(frames(), (Trace{"a.Frame"}));
}

}  // namespace
