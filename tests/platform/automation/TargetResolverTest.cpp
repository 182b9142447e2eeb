/*
 * Checks how a JSON target is turned into one object of the tree, and that ObjectPath writes and
 * reads the same path form. Resolve takes the JSON and returns an object or an error, while
 * FindByPath and FindByText take the plain string and an optional object to search in. Most checks
 * compare paths and not pointers, so they depend on ObjectPath::Of being right, and a separate
 * test goes from each object to its path and back to the same pointer.
 */
#include "platform/automation/TargetResolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SampleTree.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/World.h"

namespace platform {
namespace {

using nlohmann::json;

// Each test gets a fresh tree, so destroying objects in one cannot affect another.
class TargetResolverTest : public ::testing::Test {
protected:
    SampleTree tree;
};

TEST_F(TargetResolverTest, FindsWhatEachKindOfTargetNames) {
    struct Case {
        // Shown as the trace for a failing row, since the JSON alone does not tell which rule the
        // row is there to check.
        const char* what;
        json target;
        const char* expectedPath;  // null: not found
    };
    // A path is followed strictly level by level and may end at an inactive object. A name search
    // looks through the whole tree and takes an inactive object only when no active one matches,
    // while a text search sees active objects alone. Within first resolves its own target and then
    // limits the outer search to what lies below it.
    const std::vector<Case> cases = {
        {"plain path", {{"path", "Canvas/Panel/Button"}}, "Canvas/Panel/Button"},
        {"indexed segment picks the second of that name, inactive or not",
         {{"path", "Canvas/Panel/Button[1]"}},
         "Canvas/Panel/Button[1]"},
        {"index past the last of that name", {{"path", "Canvas/Panel/Button[2]"}}, nullptr},
        {"indexed root", {{"path", "Overlay[1]/Button"}}, "Overlay[1]/Button"},
        {"missing segment", {{"path", "Canvas/Nope/Button"}}, nullptr},
        {"path does not skip levels", {{"path", "Canvas/Button"}}, nullptr},
        {"name prefers an active object to an earlier inactive one",
         {{"name", "Label"}},
         "Canvas/Form/Label"},
        {"name finds an inactive object when no active one has it",
         {{"name", "Hidden"}},
         "Canvas/Hidden"},
        {"name searches depth first across roots", {{"name", "Button"}}, "Canvas/Panel/Button"},
        {"text matches what is shown, tags removed", {{"text", "Имя"}}, "Canvas/Form/Label"},
        {"text never matches the markup", {{"text", "<b>Имя</b>"}}, nullptr},
        {"text ignores inactive objects", {{"text", "Скрыто"}}, nullptr},
        {"text must match whole", {{"text", "Им"}}, nullptr},
        {"within narrows a name search",
         {{"name", "Button"}, {"within", {{"path", "Overlay"}}}},
         "Overlay/Button"},
        {"within makes a path relative",
         {{"path", "Button"}, {"within", {{"name", "Panel"}}}},
         "Canvas/Panel/Button"},
        {"within nests",
         {{"text", "Закрыть"}, {"within", {{"name", "Overlay"}}}},
         "Overlay/Button"},
        {"within searches below the object, not the object itself",
         {{"name", "Overlay"}, {"within", {{"path", "Overlay"}}}},
         nullptr},
        {"within an object that is not found",
         {{"name", "Button"}, {"within", {{"name", "X"}}}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto resolution = TargetResolver::Resolve(c.target);
        if (c.expectedPath == nullptr) {
            EXPECT_EQ(resolution.object, nullptr);
            // A target that is well formed but matches nothing must still explain itself, so a
            // missing object always comes with an error text.
            EXPECT_FALSE(resolution.error.empty());
        } else {
            // Fatal on purpose: the next line dereferences the object.
            ASSERT_NE(resolution.object, nullptr) << resolution.error;
            EXPECT_EQ(ObjectPath::Of(*resolution.object), c.expectedPath);
        }
    }
}

TEST_F(TargetResolverTest, RejectsMalformedTargets) {
    // A target needs exactly one of path, name and text, each a string, and a path may have no
    // empty segment, which also rules out a trailing slash. The last row shows that the nested
    // within target is checked by the same rules.
    const std::vector<json> malformed = {
        json::array(),
        json::object(),
        {{"path", ""}},
        {{"path", "Canvas//Button"}},
        {{"path", "Canvas/"}},
        {{"name", 3}},
        {{"name", "Button"}, {"text", "Войти"}},
        {{"name", "Button"}, {"within", {{"path", 1}}}},
    };
    for (const json& target : malformed) {
        SCOPED_TRACE(target.dump());
        // Validate returns an error when there is one, so having a value means rejection. Resolve
        // is called on the same input to show that it refuses malformed targets without a prior
        // Validate.
        EXPECT_TRUE(TargetResolver::Validate(target).has_value());
        EXPECT_EQ(TargetResolver::Resolve(target).object, nullptr);
    }
}

TEST_F(TargetResolverTest, EveryObjectIsFoundAgainByItsOwnPath) {
    std::vector<Object*> all;
    // Held in a std::function because a lambda cannot call itself by name, and captured by
    // reference so that the inner call finds the finished function.
    std::function<void(Object&)> collect = [&](Object& o) {
        all.push_back(&o);
        for (const auto& child : o.Children()) {
            collect(*child);
        }
    };
    for (Object* root : World::Instance().Roots()) {
        collect(*root);
    }
    // Guards against a loop that passes because it had nothing to check; the sample tree holds 12
    // objects.
    ASSERT_GT(all.size(), 10u);
    for (Object* object : all) {
        std::string path = ObjectPath::Of(*object);
        SCOPED_TRACE(path);
        // Compares pointers, so two objects that share a path would be caught. The second Overlay
        // and the second Button are reached only if their [1] is written and read back alike.
        EXPECT_EQ(TargetResolver::FindByPath(path, nullptr), object);
    }
}

TEST_F(TargetResolverTest, DestroyedObjectsAreNotFoundNorCounted) {
    // Only marked here, with no frame stepped, yet lookup and index counting must skip it already.
    Destroy(*tree.firstButton);
    // The remaining Button is now the first of its name, so it loses its index.
    EXPECT_EQ(TargetResolver::FindByPath("Canvas/Panel/Button", nullptr), tree.secondButton);
    EXPECT_EQ(ObjectPath::Of(*tree.secondButton), "Canvas/Panel/Button");
    // The remaining button carries this text too, but it is inactive and so not matched.
    EXPECT_EQ(TargetResolver::FindByText("Войти", nullptr), nullptr);
}

TEST(ObjectPathTest, ParsesSegmentsAndTrailingIndexes) {
    struct Case {
        const char* path;
        // An index of 0 stands for a segment written without brackets, so "A" and "A[0]" would
        // compare alike here.
        std::vector<std::pair<std::string, std::size_t>> segments;  // empty: rejected
    };
    // Brackets count as an index only when they end the segment, hold digits and follow a name.
    // "Odd[x]", "Odd[]" and "[3]" therefore stay whole as names with index 0, while
    // "SectionPanel(Pool)[10]" splits into its name and 10.
    const std::vector<Case> cases = {
        {"A", {{"A", 0}}},
        {"A/B[2]/C", {{"A", 0}, {"B", 2}, {"C", 0}}},
        {"SectionPanel(Pool)[10]", {{"SectionPanel(Pool)", 10}}},
        {"Odd[x]", {{"Odd[x]", 0}}},
        {"Odd[]", {{"Odd[]", 0}}},
        {"[3]", {{"[3]", 0}}},
        {"", {}},
        {"/A", {}},
        {"A//B", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto parsed = ObjectPath::Parse(c.path);
        if (c.segments.empty()) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        ASSERT_EQ(parsed->size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.segments[i].first);
            EXPECT_EQ((*parsed)[i].index, c.segments[i].second);
        }
    }
}

}  // namespace
}  // namespace platform
