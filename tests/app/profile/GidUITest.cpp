/*
 * Checks how the guide shares the screen with the tab bar in the two ways a user reaches it: laid
 * over the profile through ShowUI, and opened as a tab of its own. The fixture builds three panels
 * and hands them to TapBarMenu. The tests then select tabs, press buttons or the Back key, and
 * compare the panels that are active with the index the bar holds as selected.
 */
#include "profile/GidUI.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/GidState.h"
#include "support/app/AppTestHarness.h"
#include "ui/GidManagerUI.h"
#include "ui/TapBarMenu.h"
#include "ui/Theme.h"

using platform::Object;

namespace {

constexpr int kProfileTab = 0;
constexpr int kHomeTab = 1;
constexpr int kGuideTab = 2;

// The main scene's tabs as far as the guide needs them: the profile and home panels, the
// guide's panel with the guide right on it, and the tab bar over them.
class GidUITest : public ::testing::Test {
public:
    // The panels start inactive, so a panel seen later was shown by the bar or by the guide, not
    // by the setup.
    GidUITest() {
        Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        for (int tab : {kProfileTab, kHomeTab}) {
            Object& panel = platform::UiFactory::Panel(canvas, "Tab", Theme::kBackground);
            panel.SetActive(false);
            panels[static_cast<std::size_t>(tab)] = &panel;
        }
        Object& guidePanel = platform::UiFactory::Node(canvas, "GidTab");
        guidePanel.SetActive(false);
        auto& controller = guidePanel.AddComponent<GidManagerUI>();
        controller.canvas = &guidePanel;
        guide = &controller.AddScreen<GidState>(guidePanel);
        controller.SetRoot<GidState>();
        panels[kGuideTab] = &guidePanel;

        auto& bar = Object::Create("TapBarMenu").AddComponent<TapBarMenu>();
        // The position in panelView is the tab number: panels goes in by index, so SelectTab(2)
        // reaches the guide's panel.
        for (Object* panel : panels) {
            bar.panelView.emplace_back(*panel);
        }
        bar.selectedTap = kProfileTab;
        app.StepFrames(1);
    }
    // The input state is a singleton that outlives the fixture, so a Back press left in it would
    // leak into the next test.
    ~GidUITest() override { platform::Input::Instance().Clear(); }

    bool Shown(int tab) const { return panels[static_cast<std::size_t>(tab)]->ActiveInHierarchy(); }
    bool GuideShown() const { return guide->GetObject().ActiveInHierarchy(); }
    static TapBarMenu& Bar() { return *TapBarMenu::Instance; }

    AppTestHarness app;
    std::array<Object*, 3> panels{};
    GidUI* guide = nullptr;
};

TEST_F(GidUITest, FromItsInvitationTheGuideLiesOverTheProfileUntilLeft) {
    struct Case {
        const char* how;
        void (*leave)(GidUITest&);
        int tabAfter;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case;
    // the fixture reaches them as an argument instead.
    const Case cases[] = {
        {"its profile button",
         [](GidUITest& t) { AppTestHarness::Click(t.guide->goToProfileButton); }, kProfileTab},
        {"the Back key", [](GidUITest& t) { t.app.PressBack(); }, kProfileTab},
        {"another tab", [](GidUITest&) { Bar().SelectTab(kHomeTab); }, kHomeTab},
        {"the profile tab's own button", [](GidUITest&) { Bar().SelectTab(kProfileTab); },
         kProfileTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The home case leaves tab 1 selected, so the starting tab is set again for each round.
        Bar().SelectTab(kProfileTab);
        guide->ShowUI();
        app.StepFrames(1);
        // Without this stop, a guide that never opened would pass the check that it closed.
        ASSERT_TRUE(GuideShown());
        EXPECT_TRUE(Shown(kProfileTab)) << "the profile tab stays selected under it";
        EXPECT_EQ(Bar().selectedTap, kProfileTab);
        EXPECT_FLOAT_EQ(guide->layoutGroup->Spacing(), GidUI::kSpacing);

        c.leave(*this);
        EXPECT_FALSE(GuideShown());
        // Selecting the profile tab again leaves the index at 0, so the guide has to close even
        // though the selection does not change.
        EXPECT_EQ(Bar().selectedTap, c.tabAfter);
        EXPECT_TRUE(Shown(c.tabAfter));
    }
}

TEST_F(GidUITest, OnItsOwnTabTheProfileButtonSelectsTheProfileAndTheTabOpensOnTheGuideAgain) {
    Bar().SelectTab(kGuideTab);
    app.StepFrames(1);
    ASSERT_TRUE(GuideShown());
    EXPECT_FALSE(Shown(kProfileTab));
    // The tab's Back key belongs to its history, which has nothing to go back to.
    app.PressBack();
    EXPECT_TRUE(GuideShown());

    // The button that merely uncovers the profile in the other test has to move the selection from
    // 2 to 0 here.
    AppTestHarness::Click(guide->goToProfileButton);
    EXPECT_EQ(Bar().selectedTap, kProfileTab);
    EXPECT_TRUE(Shown(kProfileTab));
    EXPECT_FALSE(GuideShown());

    Bar().SelectTab(kGuideTab);
    // No frame is stepped after SelectTab, so the panels have to switch within the call itself.
    EXPECT_TRUE(GuideShown());
    EXPECT_FALSE(Shown(kProfileTab));
}

}  // namespace
