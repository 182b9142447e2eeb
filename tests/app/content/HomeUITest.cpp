/*
 * Runs the home screen against a scripted server and checks its list of sections: counts, locks,
 * order, paging, taps and the scroll position. A test scripts the sections reply, calls ShowHome
 * and waits in HomeShows for the expected number of entries before it reads them. Entries come
 * from a pool and hold both a list look and a grid look, of which the shown one is tapped. Before
 * a test scrolls, it steps frames so that the list has been laid out.
 */
#include <gtest/gtest.h>

#include "app/content/CatalogueFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

class HomeUITest : public CatalogueFixture {};

TEST_F(HomeUITest, RendersOneEntryPerSectionAndLocksEmptySections) {
    // Section takes an id and a lesson count. Only section 11 has no lessons, so it alone is
    // expected to be locked.
    nlohmann::json page =
        nlohmann::json::array({Section(11, 0), Section(12, 1), Section(13, 2), Section(14, 21)});
    server.Script("/api/v1/sections", {200, page.dump()});
    ShowHome();
    ASSERT_TRUE(HomeShows(4));

    struct Expected {
        std::uint32_t id;
        const char* count;
        bool locked;
    };
    const std::vector<Expected> expected{{11, "0 уроков", true},
                                         {12, "1 урок", false},
                                         {13, "2 уроков", false},
                                         {14, "21 уроков", false}};
    platform::Object* list = home->viewContainer.listLayout.Get();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& entry = home->poolObjects[i];
        EXPECT_EQ(entry->GetObject().Name(), "SectionPanel(Pool)");
        EXPECT_EQ(entry->GetObject().Parent(), list) << "nothing stored: the list view";
        EXPECT_EQ(entry->GetObject().SiblingIndex(), static_cast<int>(i));
        // Both looks hold the same section, the hidden one included.
        for (SectionPanel* panel : Looks<SectionPanel>(entry)) {
            EXPECT_EQ(panel->Id, expected[i].id);
            EXPECT_EQ(panel->countText->GetText(), expected[i].count);
            // atoi stops at the first character that is not a digit, so "21 уроков" gives 21 and
            // one literal serves both checks.
            EXPECT_EQ(panel->Count(), std::atoi(expected[i].count));
            EXPECT_EQ(panel->lockPanel->ActiveSelf(), expected[i].locked);
            EXPECT_EQ(panel->button->interactable, !expected[i].locked);
        }
    }
    EXPECT_FALSE(home->viewContainer.loader->GetObject().ActiveSelf());

    // The lock lies over the locked entry: a tap opens nothing.
    harness.Tap(ShownLook<SectionPanel>(home->poolObjects[0])->button);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<HomeState>());
    EXPECT_TRUE(EventsNamed("Clicking on a section").empty());

    harness.Tap(ShownLook<SectionPanel>(home->poolObjects[1])->button);
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<SectionState>());
    EXPECT_EQ(section->model.id, 12u);
    // The locked entry was tapped before and sent nothing, so the single event belongs to this
    // tap.
    EXPECT_EQ(EventsNamed("Clicking on a section").size(), 1u);
}

TEST_F(HomeUITest, AFurtherPageRebuildsEveryEntryInOrderAndAReusedEntryOpensOncePerTap) {
    server.Script("/api/v1/sections", {200, SectionPage(1, 20)});
    ShowHome();
    ASSERT_TRUE(HomeShows(20));
    platform::Weak<PoolObject> firstEntry = home->poolObjects.front();

    // The second reply has to be in place before the scroll, because reaching position 0, the
    // bottom, is what asks for the next page. The 20 entries and 5 more make the 25 awaited below.
    server.Script("/api/v1/sections", {200, SectionPage(21, 5)});
    harness.StepFrames(2);  // laid out, so the list can scroll
    home->scrollRect->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(HomeShows(25));
    for (std::size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(ShownLook<SectionPanel>(home->poolObjects[i])->Id, i + 1);
        EXPECT_EQ(home->poolObjects[i]->GetObject().SiblingIndex(), static_cast<int>(i));
    }
    EXPECT_TRUE(home->poolObjects.front() == firstEntry) << "the pool hands the entry out again";

    // The last page was short: scrolling to the end again asks for nothing.
    harness.StepFrames(2);
    // Moving to the top first makes the step to 0 a real arrival at the end, which would ask for a
    // page if one were still expected.
    home->scrollRect->SetVerticalNormalizedPosition(1);
    home->scrollRect->SetVerticalNormalizedPosition(0);
    // Leaves time for an unwanted request to reach the server. The count must stay at 2, one for
    // each page.
    harness.StepFor(0.2);
    EXPECT_EQ(RequestsTo("/api/v1/sections"), 2u);

    // The first entry has to be back in view before it can be tapped.
    home->scrollRect->SetVerticalNormalizedPosition(1);
    harness.StepFrames(2);
    harness.Tap(ShownLook<SectionPanel>(home->poolObjects.front())->button);
    EXPECT_EQ(EventsNamed("Clicking on a section").size(), 1u)
        << "a tap action set by each render, not added";
    EXPECT_TRUE(HomeManagerUI::menuManager->IsCurrent<SectionState>());
}

TEST_F(HomeUITest, LeavingTheScreenBringsTheListBackToTheTop) {
    server.Script("/api/v1/sections", {200, SectionPage(1, 20)});
    ShowHome();
    ASSERT_TRUE(HomeShows(20));
    harness.StepFrames(2);
    home->scrollRect->SetVerticalNormalizedPosition(0.5f);
    // Makes sure that the list has really moved. With y still at 0, the check after leaving would
    // pass without proving anything.
    ASSERT_NE(home->scrolledObj->AnchoredPosition().y, 0);
    // Only the vertical position may be reset, so x is kept to show that it does not change.
    const float x = home->scrolledObj->AnchoredPosition().x;

    OpenSection(SectionOf(1));
    EXPECT_EQ(home->scrolledObj->AnchoredPosition().y, 0);
    EXPECT_EQ(home->scrolledObj->AnchoredPosition().x, x);
}

}  // namespace
