#include "content/LessonPanelTemplate.h"

#include "content/CatalogueLook.h"
#include "content/LessonPanel.h"
#include "content/MyProgressBar.h"
#include "content/ViewChangable.h"
#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/LayoutTools.h"
#include "ui/PoolObject.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

namespace {

constexpr float kBarHeight = 8;

// A card whose own button is the entry's tap area.
Object& Card(Object& root, const std::string& name) {
    Object& look = UiFactory::Panel(root, name, Theme::kCard, Theme::kCardRadius);
    auto& button = look.AddComponent<platform::Button>();
    button.targetGraphic = look.GetComponent<platform::Image>();
    return look;
}

// The bar is its own track; the caption sits beside it (`besideRight`) or under it.
MyProgressBar& ProgressBar(Object& look, bool besideRight) {
    Object& track =
        UiFactory::Panel(look, "progressBar", MyProgressBar::kBackgroundColor, kBarHeight / 2);
    track.GetComponent<platform::Image>()->raycastTarget = false;
    auto& bar = track.AddComponent<MyProgressBar>();
    bar.backgroundImage = track.GetComponent<platform::Image>();

    Object& fill =
        UiFactory::Panel(track, "progressBar", MyProgressBar::kProgressColor, kBarHeight / 2);
    fill.GetComponent<platform::Image>()->raycastTarget = false;
    auto& fillRect = LayoutTools::Rect(fill);
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.pivot = {0, 0.5f};
    fillRect.anchoredPosition = {0, 0};
    fillRect.sizeDelta = {0, 0};
    bar.progressBar = &fill;

    platform::Text& caption = CatalogueLook::EntryNote(track, "progressText", 12, Theme::kBody);
    auto& captionRect = LayoutTools::Rect(caption);
    if (besideRight) {
        captionRect.SetFixed({1, 0.5f}, {8, 0}, {112, 18});
        captionRect.pivot = {0, 0.5f};
        caption.alignment = platform::TextAlignment::MiddleLeft;
    } else {
        captionRect.SetFixed({0, 1}, {0, 4}, {147, 16});
        captionRect.pivot = {0, 0};
    }
    bar.progressText = &caption;
    return bar;
}

Object& CompleteMark(Object& look, platform::Vec2 offsetFromTopRight) {
    platform::Image& mark = UiFactory::Icon(look, "completePanel", "check", Theme::kWhite);
    mark.raycastTarget = false;
    auto& rect = LayoutTools::Rect(mark);
    rect.SetFixed({1, 0}, offsetFromTopRight, {24, 24});
    mark.GetObject().SetActive(false);
    return mark.GetObject();
}

// Laid last, over the whole card: a locked entry's taps reach the lock's button. The badge
// sits on the picture, so the texts stay readable under the shade.
void LockOver(Object& look, LessonPanel& panel, platform::Vec2 badgeAnchor,
              platform::Vec2 badgeCentre) {
    Object& lock =
        CatalogueLook::LockShade(look, "lockPanel", Theme::kCardRadius, badgeAnchor, badgeCentre);
    platform::Button& buy = UiFactory::TapArea(lock, "lockPanelButton");
    lock.SetActive(false);
    panel.lockPanel = &lock;
    panel.lockPanelButton = &buy;
}

Object& ListLook(Object& root) {
    Object& look = Card(root, "listView");
    auto& panel = look.AddComponent<LessonPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", CatalogueLook::kPictureRadius);
    LayoutTools::Rect(logo).SetFixed({0, 0.5f}, {12, 0}, {84, 84});
    panel.logo = &logo;

    platform::Text& number =
        UiFactory::Label(look, "numberText", "", 13, Theme::kPrimary,
                         platform::TextAlignment::UpperLeft, platform::FontStyle::Bold);
    number.wrap = false;
    LayoutTools::Rect(number).SetTopStretch({.left = 108, .right = 44, .top = 12}, 18);
    panel.numberText = &number;

    platform::Text& title = CatalogueLook::EntryTitle(look, Theme::kBodySize);
    title.wrap = false;
    LayoutTools::Rect(title).SetTopStretch({.left = 108, .right = 16, .top = 32}, 22);
    panel.titleText = &title;

    platform::Text& desc =
        CatalogueLook::EntryNote(look, "descText", Theme::kSmallSize, Theme::kMuted);
    LayoutTools::Rect(desc).SetTopStretch({.left = 108, .right = 16, .top = 56}, 36);
    desc.wrap = true;
    panel.descText = &desc;

    MyProgressBar& bar = ProgressBar(look, true);
    LayoutTools::Rect(bar).SetTopStretch({.left = 108, .right = 136, .top = 100}, kBarHeight);
    panel.progressBar = &bar;

    panel.completePanel = &CompleteMark(look, {-12, 12});
    LockOver(look, panel, {0, 0.5f}, {54, 0});
    return look;
}

Object& GridLook(Object& root) {
    Object& look = Card(root, "gridView");
    auto& panel = look.AddComponent<LessonPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", Theme::kCardRadius);
    LayoutTools::Rect(logo).SetTopStretch({}, 96);
    panel.logo = &logo;

    platform::Text& number =
        UiFactory::Label(look, "numberText", "", 13, Theme::kPrimary,
                         platform::TextAlignment::UpperLeft, platform::FontStyle::Bold);
    number.wrap = false;
    LayoutTools::Rect(number).SetTopStretch({.left = 12, .right = 12, .top = 104}, 18);
    panel.numberText = &number;

    platform::Text& title = CatalogueLook::EntryTitle(look, 15);
    LayoutTools::Rect(title).SetTopStretch({.left = 12, .right = 12, .top = 124}, 42);
    panel.titleText = &title;

    MyProgressBar& bar = ProgressBar(look, false);
    LayoutTools::Rect(bar).SetTopStretch({.left = 12, .right = 12, .top = 176}, kBarHeight);
    panel.progressBar = &bar;

    panel.completePanel = &CompleteMark(look, {-8, 8});
    LockOver(look, panel, {0.5f, 0}, {0, 48});
    return look;
}

}  // namespace

std::shared_ptr<Object> BuildLessonPanelTemplate() {
    std::shared_ptr<Object> root = Object::CreateDetached(kLessonPanelTemplateName);
    auto& rect = root->AddComponent<platform::RectTransform>();
    rect.SetFixed({0, 0}, {0, 0}, {CatalogueLook::kGridCell.x, kLessonPanelListHeight});
    root->AddComponent<PoolObject>();
    auto& changable = root->AddComponent<ViewChangable>();
    changable.listObjectHeight = kLessonPanelListHeight;
    changable.listViewObject = &ListLook(*root);
    Object& grid = GridLook(*root);
    grid.SetActive(false);
    changable.gridViewObject = &grid;
    return root;
}
