/*
 * Checks a vertical scroll view: the normalised position, dragging, inertia, and what happens when
 * the content changes size. The fixture builds a list, records each reported position and measures
 * how far the content has moved. Position 1 is the top and 0 the bottom, so reported values fall
 * as the user scrolls down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiHarness.h"

namespace platform::testing {
namespace {

// A 400-unit tall scroll view over entries of 60 units.
class ScrollRectTest : public UiHarness {
protected:
    // ScrollView sets content, so it must run before AddEntries. The listener is attached before
    // the first Step so that a report caused by layout alone would be seen.
    ScrollRect& MakeList(int entries) {
        ScrollRect& s = UiFactory::ScrollView(*canvas, "List", content);
        RectOf(s.GetObject()).SetFixed({0, 0}, {0, 100}, {390, 400});
        AddEntries(entries);
        s.onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p.y); });
        Step();
        return s;
    }
    void AddEntries(int n) {
        for (int i = 0; i < n; ++i) {
            UiFactory::Node(*content, "Entry").AddComponent<LayoutElement>().SetPreferredHeight(60);
        }
    }
    // The view starts at y 100, so 0 means scrolled to the top and negative values mean scrolled
    // down.
    float ContentTop() { return RectOf(*content).WorldRect().y - 100; }

    Object* content = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTopToBottom) {
    ScrollRect& scroll = MakeList(20);  // 1200 tall: 800 to scroll
    EXPECT_TRUE(positions.empty()) << "being laid out is not a move";
    struct Case {
        float set;
        float contentTop;
        float reported;
    };
    // The top is -(1 - position) * 800, so 0.25 gives -600; 2 and -1 are clamped to 1 and 0.
    // Neighbouring cases must differ in position, because setting the current one reports nothing.
    const Case cases[] = {
        {0, -800, 0}, {0.5f, -400, 0.5f}, {0.25f, -600, 0.25f}, {2, 0, 1}, {-1, -800, 0}};
    for (const Case& c : cases) {
        positions.clear();
        scroll.SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(ContentTop(), c.contentTop, 0.01) << c.set;
        EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.reported, 1e-4) << c.set;
        ASSERT_EQ(positions.size(), 1u) << c.set;
        EXPECT_NEAR(positions[0], c.reported, 1e-4);
    }
    positions.clear();
    scroll.SetVerticalNormalizedPosition(0);  // already there
    EXPECT_TRUE(positions.empty());
}

// Three entries are 180 tall in a view of 400, so there is no range to divide by and the position
// is fixed at 1.
TEST_F(ScrollRectTest, ContentShorterThanTheViewCountsAsTheTop) {
    ScrollRect& scroll = MakeList(3);
    EXPECT_EQ(scroll.VerticalNormalizedPosition(), 1);
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentTop(), 0, 0.01);
    EXPECT_TRUE(positions.empty());
    Drag({{200, 300}, {200, 200}});
    EXPECT_NEAR(ContentTop(), 0, 0.01) << "it does not move";
}

TEST_F(ScrollRectTest, DraggingMovesAndReportsAndAFlickCarriesOn) {
    ScrollRect& scroll = MakeList(40);  // 2400 tall
    Input::Instance().QueuePointerDown(0, {200, 400});
    Step();
    for (float y : {380.0f, 340.0f, 300.0f, 260.0f}) {
        Input::Instance().QueuePointerMove(0, {200, y});
        Step();
    }
    EXPECT_NEAR(ContentTop(), -140, 0.01);
    ASSERT_EQ(positions.size(), 4u) << "one report per move";
    EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend())) << "going down";

    // The pointer lifts where it last was, so any further movement comes from inertia.
    Input::Instance().QueuePointerUp(0, {200, 260});
    Step();
    float released = ContentTop();
    Step(30);
    float later = ContentTop();
    EXPECT_LT(later, released - 50) << "inertia carries the content on";
    Step(600);
    EXPECT_NEAR(scroll.Velocity().y, 0, 1e-3) << "and it comes to rest";
    float rest = ContentTop();
    Step(10);
    EXPECT_EQ(ContentTop(), rest);

    // A hard flick stops at the bottom edge.
    scroll.SetVerticalNormalizedPosition(0.5f);
    // Starts at -1000 and drags 350 further, to about -1350; inertia must cover the rest and stop
    // exactly at -2000.
    Drag({{200, 480}, {200, 430}, {200, 330}, {200, 130}});
    EXPECT_GT(ContentTop(), -1500);
    Step(120);
    EXPECT_NEAR(ContentTop(), -2000, 0.01);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, LayoutChangesKeepTheContentInViewAndReportTheNewPosition) {
    ScrollRect& scroll = MakeList(20);
    scroll.SetVerticalNormalizedPosition(0);
    positions.clear();
    AddEntries(20);  // the next page arrives: the same place is now higher up the list
    // The offset of 800 is kept while the range grows from 800 to 2000, so the position rises from
    // 0 to 0.6.
    Step();
    EXPECT_NEAR(ContentTop(), -800, 0.01);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0], 1 - 800.0f / 2000, 1e-4);

    for (int i = 0; i < 30; ++i) {
        content->Child(static_cast<std::size_t>(i))->SetActive(false);
    }
    // Ten entries remain, which leaves a range of 600 - 400 = 200, and the content is pulled back
    // to that limit.
    Step();  // 600 tall now: scrolled 800 is past the end
    EXPECT_NEAR(ContentTop(), -200, 0.01);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4);
}

}  // namespace
}  // namespace platform::testing
