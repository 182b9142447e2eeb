/*
 * Checks how screens are switched and how the way back is remembered. Recording states and their
 * fake views write to one shared trace, so the order of hide, exit, show and enter can be compared
 * as a list. A forward switch pushes the command of the state it leaves, with its parameters; a
 * step back pops the newest command and enters it again without pushing anything. States are found
 * by exact type, and one switch must finish before another may begin.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "support/engine/LoggedErrors.h"
#include "ui/IUIShowableHidable.h"
#include "ui/MenuManager.h"
#include "ui/StateParameters.h"
#include "ui/StateSwitcher.h"
#include "ui/UIState.h"

using Trace = std::vector<std::string>;

namespace {

// A view that only records what the state asked of it.
class FakeView : public IUIShowableHidable {
public:
    FakeView(std::string name, Trace& trace) : name(std::move(name)), trace(trace) {}
    void ShowUI() override { trace.push_back(name + ".ShowUI"); }
    void HideUI() override { trace.push_back(name + ".HideUI"); }
    void Instantiate() override { trace.push_back(name + ".Instantiate"); }

private:
    std::string name;
    Trace& trace;
};

// One state class per letter, since the switcher tells states apart by their exact type.
template <char Letter>
class TraceState : public UIState {
public:
    // State and view write to the same trace, which must outlive both since each keeps a reference
    // to it.
    explicit TraceState(Trace& trace) : trace(trace), view(std::string(1, Letter), trace) {}
    IUIShowableHidable* ShowableHidable() const override { return &view; }
    // The state keeps its own recording view, so a view passed in from outside is ignored.
    void SetShowableHidable(IUIShowableHidable*) override {}

    // Keeps the handle from the latest Enter, so a test can check that a step back passes the same
    // list and not merely equal values.
    StateParameters lastParameters;
    // Runs inside Enter, that is, while the switch is still in progress; this is how a test asks
    // for a nested switch.
    std::function<void()> onEnter;

protected:
    void Enter(const StateParameters& parameters) override {
        lastParameters = parameters;
        std::string text = std::string(1, Letter) + ".Enter";
        if (parameters && !parameters->empty()) {
            // Only the first parameter is written, as in "A.Enter(a)". It has to be a std::string,
            // or any_cast throws.
            text += "(" + std::any_cast<std::string>(parameters->front()) + ")";
        }
        trace.push_back(text);
        if (onEnter) {
            onEnter();
        }
    }
    void Exit() override { trace.push_back(std::string(1, Letter) + ".Exit"); }

private:
    Trace& trace;
    // ShowableHidable is const but returns a pointer through which the view can be changed, hence
    // mutable.
    mutable FakeView view;
};

using A = TraceState<'A'>;
using B = TraceState<'B'>;
using C = TraceState<'C'>;
using D = TraceState<'D'>;
using Unregistered = TraceState<'U'>;

// A state derived from a registered state's class is a type of its own.
class DerivedA : public A {
public:
    using A::A;
};

// A menu over four recording states A to D.
struct Navigation {
    // Members are initialised in the order they are declared, not in the order listed here: the
    // trace has to come before the states that refer to it, and the states before the menu that
    // receives them.
    Navigation()
        : a(std::make_shared<A>(trace)),
          b(std::make_shared<B>(trace)),
          c(std::make_shared<C>(trace)),
          d(std::make_shared<D>(trace)),
          menu({a, b, c, d}) {}

    static StateParameters With(const std::string& value) { return MakeParameters({value}); }

    // The history as the letters of its state types, oldest first.
    std::string History() {
        const std::pair<std::type_index, char> letters[] = {
            {typeid(A), 'A'}, {typeid(B), 'B'}, {typeid(C), 'C'}, {typeid(D), 'D'}};
        std::string result;
        for (const auto& command : menu.Switcher().History()) {
            // A type outside the four letters would show as '?' instead of silently vanishing from
            // the result.
            char letter = '?';
            for (const auto& [type, l] : letters) {
                if (type == command.stateType) {
                    letter = l;
                }
            }
            result += letter;
        }
        return result;
    }

    // Null until the first switch has taken place.
    IState* Current() { return menu.Switcher().CurrentState(); }

    Trace trace;
    std::shared_ptr<A> a;
    std::shared_ptr<B> b;
    std::shared_ptr<C> c;
    std::shared_ptr<D> d;
    MenuManager menu;
};

// A fresh fixture is made for each test, so every test starts with an empty history and no current
// state.
class StateSwitcherTest : public ::testing::Test, public Navigation {};

TEST_F(StateSwitcherTest, SwitchHidesTheOldViewThenExitsThenShowsTheNewViewThenEnters) {
    menu.GoToScreenOfType<A>(With("a"));
    EXPECT_EQ(trace, (Trace{"A.ShowUI", "A.Enter(a)"})) << "the first switch exits nothing";
    trace.clear();
    menu.GoToScreenOfType<B>(With("b"));
    EXPECT_EQ(trace, (Trace{"A.HideUI", "A.Exit", "B.ShowUI", "B.Enter(b)"}));
}

// Parameters name the state they were passed to, so the history reads as a trace.
TEST_F(StateSwitcherTest, HistoryFollowsTheDocumentedTrace) {
    menu.GoToScreenOfType<A>(With("A"));
    // The current state is not part of the history; A appears there only once B replaces it.
    EXPECT_EQ(History(), "");
    menu.GoToScreenOfType<B>(With("B"));
    EXPECT_EQ(History(), "A");
    menu.GoToScreenOfType<C>(With("C"));
    EXPECT_EQ(History(), "AB");

    // Holds the list B first received, to compare with the one it gets after the step back from C.
    StateParameters firstB = b->lastParameters;
    trace.clear();
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), b.get());
    EXPECT_EQ(b->lastParameters, firstB) << "re-entered with the very list it first got";
    EXPECT_EQ(trace, (Trace{"C.HideUI", "C.Exit", "B.ShowUI", "B.Enter(B)"}));
    // Going back does not push C, so C cannot be reached by another step back.
    EXPECT_EQ(History(), "A");

    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), a.get());
    EXPECT_EQ(History(), "");

    trace.clear();
    // With an empty history the request does nothing at all: A is not even entered again.
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), a.get());
    EXPECT_TRUE(trace.empty());
}

// A is visited twice, with "A1" and then "A2". Leaving for the second visit pushes B on top of the
// first A, so two steps back lead through B to A with "A1", not "A2".
TEST_F(StateSwitcherTest, HistoryRecordsTransitionsNotDistinctScreens) {
    menu.GoToScreenOfType<A>(With("A1"));
    menu.GoToScreenOfType<B>(With("B"));
    menu.GoToScreenOfType<A>(With("A2"));
    EXPECT_EQ(History(), "AB");
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), b.get());
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), a.get());
    EXPECT_EQ(a->lastParameters->front().type(), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(a->lastParameters->front()), "A1");
}

TEST_F(StateSwitcherTest, RequestsThatChangeNothing) {
    LoggedErrors::Expect("is registered here: the switch does nothing");
    struct Case {
        const char* name;
        std::function<void(Navigation&)> request;
    };
    const Case cases[] = {
        {"same type with other parameters",
         [](Navigation& t) { t.menu.GoToScreenOfType<B>(With("other")); }},
        {"unregistered type",
         [](Navigation& t) { t.menu.GoToScreenOfType<Unregistered>(With("U")); }},
        {"type derived from a registered one",
         [](Navigation& t) { t.menu.GoToScreenOfType<DerivedA>(With("X")); }},
        {"unregistered type by identity",
         [](Navigation& t) { t.menu.GoToScreenOfType(std::type_index(typeid(int)), With("int")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own menu and trace, separate from the fixture's, so one request
        // cannot affect the next.
        Navigation t;
        t.menu.GoToScreenOfType<A>(With("A"));
        t.menu.GoToScreenOfType<B>(With("B"));
        StateParameters bParameters = t.b->lastParameters;
        t.trace.clear();
        c.request(t);
        EXPECT_TRUE(t.trace.empty());
        EXPECT_EQ(t.Current(), t.b.get());
        // For the request of the same type this shows that B was not given the "other" list.
        EXPECT_EQ(t.b->lastParameters, bParameters);
        EXPECT_EQ(t.History(), "A");
        // The command that entered B is unchanged: back still lands on A, then stops.
        t.menu.GoToPreviousScreen();
        EXPECT_EQ(t.Current(), t.a.get());
        EXPECT_EQ(t.History(), "");
    }
}

TEST_F(StateSwitcherTest, BackRightAfterTheFirstSwitchDoesNothing) {
    // No state has been entered yet, so there is nothing to return to and the current state stays
    // null.
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), nullptr);
    menu.GoToScreenOfType<A>(With("A"));
    trace.clear();
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), a.get());
    EXPECT_TRUE(trace.empty());
}

TEST_F(StateSwitcherTest, ForwardSwitchAfterBackPushesTheStateItLeaves) {
    menu.GoToScreenOfType<A>(With("A"));
    menu.GoToScreenOfType<B>(With("B"));
    menu.GoToScreenOfType<C>(With("C"));
    menu.GoToPreviousScreen();
    // After the step back the history is A and the current state B. Switching to D pushes B, which
    // gives "AB"; C was dropped by the step back and does not return.
    menu.GoToScreenOfType<D>(With("D"));
    EXPECT_EQ(History(), "AB");
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), b.get());
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), a.get());
}

TEST_F(StateSwitcherTest, ClearUndoStackKeepsTheCommandOfTheCurrentState) {
    menu.GoToScreenOfType<A>(With("A"));
    menu.GoToScreenOfType<B>(With("B"));
    menu.GoToScreenOfType<C>(With("C"));
    // Drops A and B from the history but leaves the record of how C was entered. The switch to D
    // needs that record, since it is what gets pushed.
    menu.ClearUndoStack();
    EXPECT_EQ(History(), "");
    menu.GoToScreenOfType<D>(With("D"));
    EXPECT_EQ(History(), "C");
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), c.get());
    trace.clear();
    // C is now the oldest reachable state, so a further step back does nothing.
    menu.GoToPreviousScreen();
    EXPECT_EQ(Current(), c.get());
    EXPECT_TRUE(trace.empty());
}

// Uses a switcher of its own, but its state writes to the fixture's trace; a single ShowUI and
// Enter show that the duplicate has no effect on a switch either.
TEST_F(StateSwitcherTest, SameStateObjectAddedTwiceIsRegisteredOnce) {
    StateSwitcher switcher;
    auto state = std::make_shared<A>(trace);
    switcher.AddState(state);
    switcher.AddState(state);
    EXPECT_EQ(switcher.RegisteredStates().size(), 1u);
    switcher.GoToState<A>(With("A"));
    EXPECT_EQ(trace, (Trace{"A.ShowUI", "A.Enter(A)"}));

    MenuManager fromList({state, state, std::make_shared<B>(trace)});
    // Two entries for the same object and one for another give two registered states, so the
    // constructor's list is reduced like repeated AddState calls.
    EXPECT_EQ(fromList.Switcher().RegisteredStates().size(), 2u);
}

TEST_F(StateSwitcherTest, SwitchAskedForInsideASwitchIsRefusedAndTheHistoryIsKept) {
    LoggedErrors::Expect("A screen switch was asked for while another was running");
    LoggedErrors::Expect("A step back was asked for while a screen switch was running");
    menu.GoToScreenOfType<A>(With("A"));
    menu.GoToScreenOfType<B>(With("B"));
    menu.GoToScreenOfType<C>(With("C"));
    struct Case {
        const char* name;
        std::function<void(MenuManager&)> nested;
    };
    const Case cases[] = {
        {"forward", [](MenuManager& m) { m.GoToScreenOfType<A>(With("nested")); }},
        {"back", [](MenuManager& m) { m.GoToPreviousScreen(); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // D calls this from its Enter, so the nested request arrives before the outer switch has
        // finished.
        d->onEnter = [&] { testCase.nested(menu); };
        menu.GoToScreenOfType<D>(With("D"));
        // Cleared because the callback refers to this loop's testCase, and so that later entries
        // into D do not nest.
        d->onEnter = nullptr;
        EXPECT_EQ(Current(), d.get());
        // The outer switch pushed C onto "AB" as usual; the refused request added and removed
        // nothing.
        EXPECT_EQ(History(), "ABC");
        // Returns to C with history "AB", the same starting point for the next case.
        menu.GoToPreviousScreen();
        EXPECT_EQ(Current(), c.get());
        EXPECT_EQ(History(), "AB");
    }
}

}  // namespace
