/*
 * Checks that a JSON condition parses into a kind or an error, and that its answer tracks the live
 * world. Conditions::Parse builds the condition once, and Evaluate then returns whether it holds
 * together with a state text. Some tests change the tree or the request counter between two
 * Evaluate calls on one parsed object, so the second answer has to come from the present state.
 */
#include "platform/automation/Conditions.h"

#include <gtest/gtest.h>

#include <vector>

#include "SampleTree.h"
#include "platform/automation/IdleProbe.h"

namespace platform {
namespace {

using nlohmann::json;

TEST(ConditionsParseTest, AcceptsEachKindAndRejectsMalformedOnes) {
    struct Case {
        json condition;
        bool valid;
        Conditions::Kind kind;
    };
    // A valid condition has exactly one known key and a value of the right shape: idle accepts
    // true but not false, text needs a string, and a target path may have no empty segment.
    // Rejected rows leave kind as {}, which is not compared.
    const std::vector<Case> cases = {
        {{{"active", {{"name", "A"}}}}, true, Conditions::Kind::Active},
        {{{"inactive", {{"path", "A/B"}}}}, true, Conditions::Kind::Inactive},
        {{{"gone", {{"text", "x"}}}}, true, Conditions::Kind::Gone},
        {{{"text", "Готово"}}, true, Conditions::Kind::Text},
        {{{"idle", true}}, true, Conditions::Kind::Idle},
        {{{"idle", false}}, false, {}},
        {{{"text", 5}}, false, {}},
        {{{"active", {{"path", "A//B"}}}}, false, {}},
        {{{"active", "A"}}, false, {}},
        {{{"visible", {{"name", "A"}}}}, false, {}},
        {{{"active", {{"name", "A"}}}, {"idle", true}}, false, {}},
        {json::object(), false, {}},
        {json("idle"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.dump());
        Conditions parsed = Conditions::Parse(c.condition);
        EXPECT_EQ(parsed.IsValid(), c.valid) << parsed.Error();
        if (c.valid) {
            EXPECT_EQ(parsed.GetKind(), c.kind);
        } else {
            EXPECT_FALSE(parsed.Error().empty());
            EXPECT_FALSE(parsed.Evaluate().holds);
        }
    }
}

TEST(ConditionsEvaluateTest, FollowsTheLiveTree) {
    SampleTree tree;
    struct Case {
        json condition;
        bool holds;
    };
    // Inactive needs an object that exists, so Canvas/Nope fails it yet satisfies gone, while
    // Canvas/Hidden exists and so is not gone.
    const std::vector<Case> cases = {
        {{{"active", {{"path", "Canvas/Panel/Button"}}}}, true},
        {{{"active", {{"path", "Canvas/Panel/Button[1]"}}}}, false},
        {{{"inactive", {{"path", "Canvas/Panel/Button[1]"}}}}, true},
        // Inactive because an ancestor is, though its own flag is set.
        {{{"inactive", {{"path", "Canvas/Hidden/Label"}}}}, true},
        {{{"inactive", {{"path", "Canvas/Nope"}}}}, false},
        {{{"gone", {{"path", "Canvas/Nope"}}}}, true},
        {{{"gone", {{"path", "Canvas/Hidden"}}}}, false},
        {{{"text", "Имя"}}, true},
        {{{"text", "Скрыто"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.dump());
        Conditions::Evaluation evaluation = Conditions::Parse(c.condition).Evaluate();
        EXPECT_EQ(evaluation.holds, c.holds) << evaluation.state;
        EXPECT_FALSE(evaluation.state.empty());
    }

    Conditions hiddenShown = Conditions::Parse({{"active", {{"name", "Hidden"}}}});
    EXPECT_FALSE(hiddenShown.Evaluate().holds);
    // Activating the parent also makes its label count as shown, so the text condition that failed
    // in the table now holds.
    tree.hidden->SetActive(true);
    EXPECT_TRUE(hiddenShown.Evaluate().holds);
    EXPECT_TRUE(Conditions::Parse({{"text", "Скрыто"}}).Evaluate().holds);

    Conditions labelGone = Conditions::Parse({{"gone", {{"text", "Имя"}}}});
    EXPECT_FALSE(labelGone.Evaluate().holds);
    // No frame is stepped after this, so gone has to hold as soon as the object is marked for
    // destruction.
    Destroy(*tree.formLabel);
    EXPECT_TRUE(labelGone.Evaluate().holds);
}

TEST(ConditionsEvaluateTest, IdleFollowsRequestsInFlight) {
    SampleTree tree;
    std::size_t inFlight = 2;
    IdleProbe::BindRequestsInFlight([&] { return inFlight; });
    Conditions idle = Conditions::Parse({{"idle", true}});
    Conditions::Evaluation busy = idle.Evaluate();
    EXPECT_FALSE(busy.holds);
    EXPECT_NE(busy.state.find("2 requests in flight"), std::string::npos) << busy.state;
    inFlight = 0;
    EXPECT_TRUE(idle.Evaluate().holds);
    // The bound lambda refers to the local inFlight, so it must be unbound before the function
    // returns. The checks above are EXPECTs, which carry on after a failure and still reach this
    // line.
    IdleProbe::BindRequestsInFlight(nullptr);
}

}  // namespace
}  // namespace platform
