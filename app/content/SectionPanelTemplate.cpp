#include "content/SectionPanelTemplate.h"

#include "content/CatalogueLook.h"
#include "content/SectionPanel.h"
#include "content/ViewChangable.h"
#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/LayoutTools.h"
#include "ui/PoolObject.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

namespace {

// The tap area, then the lock shade over everything, so a locked entry's taps reach the lock.
// The lock badge sits on the picture, so the title stays readable under the shade.
void FinishLook(Object& look, SectionPanel& panel, platform::Vec2 badgeAnchor,
                platform::Vec2 badgeCentre) {
    platform::Button& button = UiFactory::TapArea(look, "button");
    panel.button = &button;
    Object& lock =
        CatalogueLook::LockShade(look, "lockPanel", Theme::kCardRadius, badgeAnchor, badgeCentre);
    lock.SetActive(false);
    panel.lockPanel = &lock;
}

Object& ListLook(Object& root) {
    Object& look = UiFactory::Panel(root, "listView", Theme::kCard, Theme::kCardRadius);
    auto& panel = look.AddComponent<SectionPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", CatalogueLook::kPictureRadius);
    LayoutTools::Rect(logo).SetFixed({0, 0.5f}, {12, 0}, {72, 72});
    panel.logo = &logo;

    platform::Text& title = CatalogueLook::EntryTitle(look, Theme::kBodySize);
    LayoutTools::Rect(title).SetStretch({.left = 100, .right = 16, .top = 16, .bottom = 40});
    panel.titleText = &title;

    platform::Text& count =
        CatalogueLook::EntryNote(look, "countText", Theme::kSmallSize, Theme::kMuted);
    LayoutTools::Rect(count).SetStretch({.left = 100, .right = 16, .top = 60, .bottom = 14});
    panel.countText = &count;

    FinishLook(look, panel, {0, 0.5f}, {48, 0});
    return look;
}

Object& GridLook(Object& root) {
    Object& look = UiFactory::Panel(root, "gridView", Theme::kCard, Theme::kCardRadius);
    auto& panel = look.AddComponent<SectionPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", Theme::kCardRadius);
    LayoutTools::Rect(logo).SetTopStretch({}, 112);
    panel.logo = &logo;

    platform::Text& title = CatalogueLook::EntryTitle(look, Theme::kBodySize);
    LayoutTools::Rect(title).SetStretch({.left = 12, .right = 12, .top = 122, .bottom = 40});
    panel.titleText = &title;

    platform::Text& count =
        CatalogueLook::EntryNote(look, "countText", Theme::kSmallSize, Theme::kMuted);
    LayoutTools::Rect(count).SetStretch({.left = 12, .right = 12, .top = 178, .bottom = 12});
    panel.countText = &count;

    FinishLook(look, panel, {0.5f, 0}, {0, 56});
    return look;
}

}  // namespace

std::shared_ptr<Object> BuildSectionPanelTemplate() {
    std::shared_ptr<Object> root = Object::CreateDetached(kSectionPanelTemplateName);
    auto& rect = root->AddComponent<platform::RectTransform>();
    rect.SetFixed({0, 0}, {0, 0}, {CatalogueLook::kGridCell.x, kSectionPanelListHeight});
    root->AddComponent<PoolObject>();
    auto& changable = root->AddComponent<ViewChangable>();
    changable.listObjectHeight = kSectionPanelListHeight;
    changable.listViewObject = &ListLook(*root);
    Object& grid = GridLook(*root);
    grid.SetActive(false);
    changable.gridViewObject = &grid;
    return root;
}
