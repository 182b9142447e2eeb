/*
 * Exercises a tab controller that takes screen states and a root, builds a menu from them once its
 * panel becomes active, and opens the tab on the root. A test prepares an inactive tab, registers
 * its screens, then shows the panel and steps the engine; from there it navigates through the menu
 * in a static slot. That slot and the world are shared between tests and cases, so clearing the
 * world is what takes the menu away again.
 */
#include "ui/TabController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/LoggedErrors.h"
#include "ui/MenuSlot.h"
#include "ui/ScreenView.h"
#include "ui/UIState.h"

using platform::Object;

namespace {

// Each letter yields a type of its own, which the tests need because the menu finds its screens by
// state type.
template <char Letter>
class PageUI : public ScreenView<PageUI<Letter>> {
public:
    static PageUI& Build(Object& parent) {
        return Object::Create(std::string("Page") + Letter, &parent).AddComponent<PageUI>();
    }
};

template <char Letter>
class PageState : public ViewState<PageUI<Letter>> {
public:
    explicit PageState(PageUI<Letter>* view) : ViewState<PageUI<Letter>>(view) {}
};

using RootState = PageState<'R'>;
using NextState = PageState<'N'>;
// Its view is built outside the tab's canvas, so the controller never prepares it.
using OrphanState = PageState<'O'>;

class TestTabUI : public TabController {
public:
    // Static, so a test reaches the menu without going through the controller. It is shared by all
    // tabs of this type, so only one tab should be alive at a time.
    static inline MenuSlot menuManager{"TestTabUI"};

protected:
    MenuSlot& Menu() override { return menuManager; }
};

// A tab's panel with its controller and the root its screens are built under.
struct Tab {
    Tab() {
        panel = &Object::Create("Tab");
        // Made inactive before the controller is added, which leaves time to register screens and
        // a root. The menu is built only after Show activates the panel.
        panel->SetActive(false);
        controller = &panel->AddComponent<TestTabUI>();
        controller->canvas = panel;
        screens = &Object::Create("Screens", panel);
        controller->panels = {platform::Weak<Object>(screens)};
    }

    Object* panel = nullptr;
    TestTabUI* controller = nullptr;
    Object* screens = nullptr;
};

class TabControllerTest : public EngineFixture {
public:
    // The input queue is shared by the whole process, so a key left unread must not reach the next
    // test.
    ~TabControllerTest() override { platform::Input::Instance().Clear(); }

    void Show(Tab& tab) {
        tab.panel->SetActive(true);
        Step();
    }
    void PressBack() {
        // The key is only queued here; the step that follows gives the menu a frame to react to
        // it.
        platform::Input::Instance().QueueBackKey();
        Step();
    }
};

TEST_F(TabControllerTest, RegisteredScreensAreBuiltHiddenAndTheTabOpensOnItsRoot) {
    Tab tab;
    // The other screen is registered before the root, so opening on the root shows that SetRoot
    // decides, not the order of registration.
    PageUI<'N'>& next = tab.controller->AddScreen<NextState>(*tab.screens);
    PageUI<'R'>& root = tab.controller->AddScreen<RootState>(*tab.screens);
    tab.controller->SetRoot<RootState>();
    EXPECT_FALSE(next.GetObject().ActiveSelf());
    EXPECT_FALSE(root.GetObject().ActiveSelf());

    Show(tab);
    EXPECT_TRUE(TestTabUI::menuManager->IsCurrent<RootState>());
    EXPECT_TRUE(root.GetObject().ActiveInHierarchy());
    // The switch takes effect within the call: the next line checks it without a step.
    TestTabUI::menuManager->GoToScreenOfType<NextState>();
    EXPECT_TRUE(next.GetObject().ActiveInHierarchy());
    PressBack();
    EXPECT_TRUE(TestTabUI::menuManager->IsCurrent<RootState>());

    // The menu goes with the tab's scene.
    platform::World::Instance().Clear();
    EXPECT_FALSE(TestTabUI::menuManager);
}

// Every mistake of registration or navigation leaves the screens as they were and says so in
// an error line.
TEST_F(TabControllerTest, MisuseChangesNothingAndLogsAnError) {
    struct Case {
        const char* name;
        std::function<void(TabControllerTest&, Tab&)> misuse;
        const char* error;
    };
    const Case cases[] = {
        {"a screen whose view never registered itself",
         [](TabControllerTest& test, Tab& tab) {
             tab.controller->AddScreen<OrphanState>(Object::Create("ElsewhereCanvas"));
             test.Show(tab);
         },
         "has no view under"},
        {"a switch to a screen nobody registered",
         [](TabControllerTest& test, Tab& tab) {
             test.Show(tab);
             TestTabUI::menuManager->GoToScreenOfType<NextState>();
         },
         "is registered here: the switch does nothing"},
        {"a switch through a menu its controller has not built",
         [](TabControllerTest&, Tab&) { TestTabUI::menuManager->GoToScreenOfType<RootState>(); },
         "which its controller has not built"},
        {"a state made without its view",
         [](TabControllerTest&, Tab&) {
             // This builds a separate menu around a null view, so the tab's own menu stays unbuilt
             // in this case.
             const MenuManager menu({std::make_shared<RootState>(nullptr)});
             EXPECT_TRUE(menu.Switcher().RegisteredStates().empty());
         },
         "has no view and is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tab tab;
        tab.controller->AddScreen<RootState>(*tab.screens);
        tab.controller->SetRoot<RootState>();
        // Has to come before the misuse, which logs while it runs. The text is just a piece of the
        // expected line.
        LoggedErrors::Expect(c.error);
        c.misuse(*this, tab);
        // The cases that never show the tab have no menu to inspect. In the others the rejected
        // screen must not be counted, and the root must still be the current one.
        if (const MenuManager* menu = TestTabUI::menuManager.Get()) {
            EXPECT_EQ(menu->Switcher().RegisteredStates().size(), 1u);
            EXPECT_TRUE(TestTabUI::menuManager->IsCurrent<RootState>());
        }
        // Each case makes its own tab, so the previous one and its menu have to go before the next
        // loop turn uses the same slot.
        platform::World::Instance().Clear();
    }
}

TEST_F(TabControllerTest, ATabWithScreensButNoRootSaysSo) {
    LoggedErrors::Expect("has screens but no root screen");
    Tab tab;
    tab.controller->AddScreen<RootState>(*tab.screens);
    Show(tab);
    // The menu exists, yet the only registered screen is not current: being alone does not make a
    // screen the root.
    EXPECT_FALSE(TestTabUI::menuManager->IsCurrent<RootState>());
}

}  // namespace
