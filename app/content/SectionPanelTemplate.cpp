#include "content/SectionPanelTemplate.h"

#include "content/CatalogueLook.h"
#include "content/SectionPanel.h"
#include "content/ViewChangable.h"
#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Parts.h"
#include "ui/PoolObject.h"

using platform::Object;

namespace {

// The title and the lesson count, one under the other in the look's column of texts.
void Texts(Object& column, SectionPanel& panel, float titleHeight, float countHeight) {
    platform::Text& title = CatalogueLook::EntryTitle(column, Theme::kBodySize);
    Parts::FixHeight(title, titleHeight);
    panel.titleText = &title;
    platform::Text& count =
        CatalogueLook::EntryNote(column, "countText", Theme::kSmallSize, Theme::kMuted);
    Parts::FixHeight(count, countHeight);
    panel.countText = &count;
}

// The tap area, then the lock shade over everything, so a locked entry's taps reach the lock.
// The lock badge sits on the picture, so the title stays readable under the shade.
void FinishLook(Object& look, SectionPanel& panel, platform::Vec2 badgeAnchor,
                platform::Vec2 badgeCentre) {
    panel.button = &Parts::TapArea(look, "button");
    Object& lock =
        CatalogueLook::LockShade(look, "lockPanel", Theme::kCardRadius, badgeAnchor, badgeCentre);
    lock.SetActive(false);
    panel.lockPanel = &lock;
}

// A row card: the picture on the left, the texts beside it.
Object& ListLook(Object& root) {
    Object& look = Parts::Panel(root, "listView", Theme::kCard, Theme::kCardRadius);
    auto& panel = look.AddComponent<SectionPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", CatalogueLook::kPictureRadius);
    Parts::Rect(logo).SetFixed({0, 0.5f}, {12, 0}, {72, 72});
    panel.logo = &logo;

    Object& texts = Parts::Node(look, "texts");
    Parts::Rect(texts).SetStretch({.left = 100, .right = 16, .top = 16, .bottom = 14});
    Parts::Column(texts, 4);
    Texts(texts, panel, 44, 18);

    FinishLook(look, panel, {0, 0.5f}, {48, 0});
    return look;
}

// A card of the two-column grid: the picture across the top, the texts under it.
Object& GridLook(Object& root) {
    Object& look = Parts::Panel(root, "gridView", Theme::kCard, Theme::kCardRadius);
    auto& panel = look.AddComponent<SectionPanel>();
    Object& content = Parts::Node(look, "content");
    Parts::Column(content, 0);

    ImageUrl& logo = CatalogueLook::Picture(content, "logo", Theme::kCardRadius);
    Parts::FixHeight(logo, 112);
    panel.logo = &logo;

    Object& texts = Parts::Node(content, "texts");
    Parts::Column(texts, 8, {.left = 12, .right = 12, .top = 10});
    Texts(texts, panel, 66, 20);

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
