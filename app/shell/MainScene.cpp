/*
 * Builds the main scene's object tree: the persistent objects, the scene's services, then one
 * canvas that holds the tab panels, the tab bar and the video player. The kTabs table joins the
 * two halves of the tabs. The panels are created in its order under one node, and the loop over
 * the bar then pairs button i with child i of that node, so the panels must exist before the bar
 * is filled. A tap travels from the platform button to TapBarMenu::Instance, which is given the
 * tab's index.
 */
#include "shell/MainScene.h"

#include <array>

#include "balance/MoneyState.h"
#include "content/GamesState.h"
#include "content/HomeState.h"
#include "content/LessonState.h"
#include "content/SectionState.h"
#include "content/VideoPlayerController.h"
#include "data/DataContainer.h"
#include "data/ImageLoader.h"
#include "dialogs/DialogHooks.h"
#include "games/BaldaState.h"
#include "games/QuizState.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "profile/GidState.h"
#include "profile/OrganizationState.h"
#include "profile/ProfileState.h"
#include "profile/SettingsState.h"
#include "shell/PersistentObjects.h"
#include "shell/SafeAreaFitter.h"
#include "ui/Bind.h"
#include "ui/ButtonTap.h"
#include "ui/GidManagerUI.h"
#include "ui/HomeManagerUI.h"
#include "ui/Parts.h"
#include "ui/ProfileManagerUI.h"
#include "ui/SettingManagerUI.h"
#include "ui/TapBarMenu.h"
#include "ui/Theme.h"
#include "ui/TouchManager.h"

using platform::Object;
using platform::UiFactory;

namespace {

// Serves both as the room left free under the tabs and as the bar's own height, so the two meet
// without overlapping.
constexpr float kTabBarHeight = 72;

// `name` names the tab's panel and, with "Button" appended, its button; `label` and `icon` are
// used by the button alone.
struct TabInfo {
    const char* name;
    const char* label;
    const char* icon;
};

// The order is the order of the buttons from left to right and the index given to SelectTab. Build
// also picks its entries by number, so moving a row here means changing the numbers there and the
// order in which the panels are made.
constexpr std::array<TabInfo, 4> kTabs = {{{"ProfileTab", "Профиль", "tab_profile"},
                                           {"HomeTab", "Обучение", "tab_home"},
                                           {"GidTab", "Гид", "tab_guide"},
                                           {"SettingsTab", "Настройки", "tab_settings"}}};

// A tab's panel with its controller, hidden until the tab is selected.
template <class Controller>
Controller& BareTabPanel(Object& tabs, const TabInfo& info) {
    Object& panel = UiFactory::Node(tabs, info.name);
    auto& controller = panel.AddComponent<Controller>();
    controller.canvas = &panel;
    panel.SetActive(false);
    return controller;
}

// A tab's panel: its controller, and the screens' root that the controller shows. The
// screens are registered under that root.
template <class Controller>
Controller& TabPanel(Object& tabs, const TabInfo& info, Object*& screens) {
    auto& controller = BareTabPanel<Controller>(tabs, info);
    Object& root = UiFactory::Panel(controller.GetObject(), "Screens", Theme::kBackground);
    // This weak list is what the controller shows and hides; a panel from BareTabPanel alone
    // leaves it empty.
    controller.panels = {platform::Weak<Object>(root)};
    screens = &root;
    return controller;
}

// Makes one button that fills the slice of the bar between `from` and `to`, both fractions of the
// bar's width; the zero size delta adds no margin to the slice.
ButtonTap& TabButton(Object& bar, const TabInfo& info, float from, float to) {
    Object& tab = UiFactory::Node(bar, std::string(info.name) + "Button");
    auto& rect = Parts::Rect(tab);
    rect.SetAnchorMin({from, 0});
    rect.SetAnchorMax({to, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    // The button's own image is transparent, so the circle, the icon and the label are what the
    // user sees.
    Parts::ButtonOn(tab, UiFactory::AddImage(tab, Theme::kTransparent));
    Object& cercle = Parts::Panel(tab, "cercle", Theme::kTabHighlight, 20);
    // The circle and the icon share a centre: 8 + 40 / 2 and 16 + 24 / 2 are both 28. The label
    // starts at 50, just under the circle's end at 48, and ends at 66, inside the bar's 72.
    Parts::Rect(cercle).SetFixed({0.5f, 0}, {0, 8}, {40, 40});
    auto& icon = Parts::Icon(tab, "icon", info.icon, Theme::kMuted);
    Parts::Rect(icon).SetFixed({0.5f, 0}, {0, 16}, {24, 24});
    auto& label = Parts::Label(tab, "label", info.label,
                               {11, Theme::kBody, platform::TextAlignment::MiddleCenter});
    Parts::Rect(label).SetTopStretch({.top = 50}, 16);
    // Build fetches the platform button from this same object without a null check, so both
    // components have to stay on `tab`.
    return tab.AddComponent<ButtonTap>();
}

}  // namespace

namespace MainScene {

void Build() {
    // Does nothing when another scene has already built these objects, so this scene may come
    // first or later.
    PersistentObjects::EnsureBuilt();

    // Unlike the persistent objects, this one is not marked to survive scene loads; each Build
    // makes a new one.
    Object& services = Object::Create("Services");
    services.AddComponent<DataContainer>();
    services.AddComponent<ImageLoader>();
    services.AddComponent<TouchManager>();

    Object& canvas = UiFactory::Canvas("MainCanvas", 0);
    // The background sits on the canvas and not on the safe area, so it also fills the margins
    // outside that area.
    UiFactory::AddImage(canvas, Theme::kBackground);
    Object& safeArea = UiFactory::Node(canvas, "SafeArea");
    safeArea.AddComponent<SafeAreaFitter>();

    Object& tabs = UiFactory::Node(safeArea, "Tabs");
    Parts::Rect(tabs).SetStretch({.bottom = kTabBarHeight});

    // Each tab's screens, in the order its menu keeps them, and the one it opens on.
    Object* screens = nullptr;
    // `screens` is reused: each TabPanel call points it at the new tab's root, so a tab's
    // AddScreen calls must come before the next TabPanel call.
    auto& profile = TabPanel<ProfileManagerUI>(tabs, kTabs[0], screens);
    profile.AddScreen<MoneyState>(*screens);
    profile.AddScreen<OrganizationState>(*screens);
    profile.AddScreen<ProfileState>(*screens);
    profile.SetRoot<ProfileState>();

    auto& home = TabPanel<HomeManagerUI>(tabs, kTabs[1], screens);
    home.AddScreen<BaldaState>(*screens);
    home.AddScreen<QuizState>(*screens);
    home.AddScreen<GamesState>(*screens);
    home.AddScreen<LessonState>(*screens);
    home.AddScreen<SectionState>(*screens);
    home.AddScreen<HomeState>(*screens);
    home.SetRoot<HomeState>();

    // The guide sits right on its tab's panel: the invitation shows that panel over the
    // profile tab, and the guide's profile button hides it again.
    auto& gid = BareTabPanel<GidManagerUI>(tabs, kTabs[2]);
    GidUI& guide = gid.AddScreen<GidState>(gid.GetObject());
    gid.SetRoot<GidState>();
    // The view is held from here: it registers itself only once its tab is first shown.
    DialogHooks::showGuideView = [view = platform::Weak<GidUI>(guide)] {
        // Once the view has been destroyed the weak reference yields null and the call does
        // nothing.
        if (GidUI* shown = view.Get()) {
            shown->ShowUI();
        }
    };

    auto& settings = TabPanel<SettingManagerUI>(tabs, kTabs[3], screens);
    settings.AddScreen<SettingsState>(*screens);
    settings.SetRoot<SettingsState>();

    Object& barHolder = UiFactory::Node(safeArea, "TapBar");
    Parts::Rect(barHolder).SetStretch();
    Object& bar = Parts::Shade(barHolder, "TapBarMenu", Theme::kWhite);
    auto& barRect = Parts::Rect(bar);
    // Vertical positions run from the top, so anchors and pivot at 1 hold the bar to the lower
    // edge of the safe area. Its width follows the anchors, and only its height is fixed.
    barRect.SetAnchorMin({0, 1});
    barRect.SetAnchorMax({1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetAnchoredPosition({0, 0});
    barRect.SetSizeDelta({0, kTabBarHeight});
    auto& menu = bar.AddComponent<TapBarMenu>();
    auto count = static_cast<float>(kTabs.size());
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        auto at = static_cast<float>(i);
        // Equal slices: with four tabs, index 2 covers 0.5 to 0.75 of the width.
        ButtonTap& button = TabButton(bar, kTabs[i], at / count, (at + 1) / count);
        menu.tapButton.emplace_back(button);
        // Filled in step with tapButton, so one index serves both lists. This relies on `tabs`
        // having the panels as its children in kTabs order, with nothing else added before them.
        menu.panelView.emplace_back(tabs.Child(i));
        int index = static_cast<int>(i);
        // The index is captured by value because the loop's variables are gone by the time of a
        // tap. The menu is looked up at that moment too, and a tap without one is ignored.
        Bind(button.GetObject().GetComponent<platform::Button>()->onClick, [index] {
            if (TapBarMenu* bar = TapBarMenu::Instance.Get()) {
                bar->SelectTab(index);
            }
        });
    }
    // Entry 0 of kTabs, the profile tab.
    menu.selectedTap = 0;

    // The section videos' full-screen player, over the tabs and the tab bar; closed until a
    // video plays.
    VideoPlayerController::BuildMain(canvas);
}

}  // namespace MainScene
