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
#include "ui/Loader.h"
#include "ui/Parts.h"
#include "ui/PoolObject.h"

using platform::Object;

namespace {

// A card whose own button is the entry's tap area.
Object& Card(Object& root, const std::string& name) {
    Object& look = Parts::Shade(root, name, Theme::kCard, Theme::kCardRadius);
    Parts::ButtonOn(look, *look.GetComponent<platform::Image>());
    return look;
}

platform::Text& NumberText(Object& column) {
    platform::Text& number = Parts::Label(
        column, "numberText", "",
        {13, Theme::kPrimary, platform::TextAlignment::UpperLeft, platform::FontStyle::Bold});
    number.SetWrap(false);
    Parts::FixHeight(number, 18);
    return number;
}

// The bar is its own track; the caption sits beside it (`besideRight`) or under it.
MyProgressBar& ProgressBar(Object& parent, bool besideRight) {
    MyProgressBar& bar = CatalogueLook::ProgressBar(parent);
    platform::Text& caption = *bar.progressText;
    auto& captionRect = Parts::Rect(caption);
    if (besideRight) {
        captionRect.SetFixed({1, 0.5f}, {8, 0}, {112, 18});
        captionRect.SetPivot({0, 0.5f});
        caption.alignment = platform::TextAlignment::MiddleLeft;
    } else {
        // Under the bar, as wide as it.
        captionRect.SetAnchors({0, 1}, {1, 1});
        captionRect.SetPivot({0, 0});
        captionRect.SetAnchoredPosition({0, 4});
        captionRect.SetSizeDelta({0, 16});
    }
    return bar;
}

Object& CompleteMark(Object& look, platform::Vec2 offsetFromTopRight) {
    platform::Image& mark = Parts::Icon(look, "completePanel", "check", Theme::kWhite);
    Parts::Rect(mark).SetFixed({1, 0}, offsetFromTopRight, {24, 24});
    mark.GetObject().SetActive(false);
    return mark.GetObject();
}

// Laid last, over the whole card: a locked entry's taps reach the lock's button. The badge
// sits on the picture, so the texts stay readable under the shade.
void LockOver(Object& look, LessonPanel& panel, platform::Vec2 badgeAnchor,
              platform::Vec2 badgeCentre) {
    platform::Text* price = nullptr;
    Object& lock = CatalogueLook::LockShade(look, "lockPanel", Theme::kCardRadius, badgeAnchor,
                                            badgeCentre, &price);
    platform::Button& buy = Parts::TapArea(lock, "lockPanelButton");
    lock.SetActive(false);
    panel.lockPanel = &lock;
    panel.lockPanelButton = &buy;
    panel.priceText = price;
}

// Laid over everything while the user's progress is not known: a note in the middle of the
// card, with a spinner while the progress is on its way; a tap anywhere on it asks again.
void UnknownOver(Object& look, LessonPanel& panel) {
    Object& shade = Parts::Shade(look, "unknownPanel", Theme::kLockShade, Theme::kCardRadius);
    platform::Button& ask = Parts::TapArea(shade, "unknownPanelButton");
    Object& note = Parts::Panel(shade, "unknownNote", Theme::kCard, 10);
    auto& noteRect = Parts::Rect(note);
    noteRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    noteRect.SetPivot({0.5f, 0.5f});
    noteRect.SetAnchoredPosition({0, 0});
    noteRect.SetSizeDelta({-24, 44});

    Loader& spinner = Parts::Spinner(note, "unknownSpinner", 18, Theme::kAccent);
    Parts::Rect(spinner).SetFixed({0, 0.5f}, {8, 0}, {22, 22});
    platform::Text& text = Parts::Label(note, "unknownText", "",
                                        {12, Theme::kBody, platform::TextAlignment::MiddleLeft});
    text.SetWrap(true);
    text.SetWordOverflow(platform::WordOverflow::Shrink);
    Parts::Rect(text).SetStretch({.left = 34, .right = 8, .top = 2, .bottom = 2});

    shade.SetActive(false);
    panel.unknownPanel = &shade;
    panel.unknownPanelButton = &ask;
    panel.unknownText = &text;
    panel.unknownSpinner = &spinner.GetObject();
}

// A row card: the picture on the left; the number, title, description and progress beside
// it, one under the other.
Object& ListLook(Object& root) {
    Object& look = Card(root, "listView");
    auto& panel = look.AddComponent<LessonPanel>();

    ImageUrl& logo = CatalogueLook::Picture(look, "logo", CatalogueLook::kPictureRadius);
    Parts::Rect(logo).SetFixed({0, 0.5f}, {12, 0}, {84, 84});
    panel.logo = &logo;

    Object& texts = Parts::Node(look, "texts");
    Parts::Rect(texts).SetStretch({.left = 108, .right = 16, .top = 12, .bottom = 12});
    Parts::Column(texts, 2);
    panel.numberText = &NumberText(texts);

    // Two lines of title, one of description; longer ones end with "…".
    platform::Text& title = CatalogueLook::EntryTitle(texts, Theme::kBodySize);
    Parts::FixHeight(title, 44);
    panel.titleText = &title;

    platform::Text& desc = Parts::KeepInBox(
        CatalogueLook::EntryNote(texts, "descText", Theme::kSmallSize, Theme::kMuted));
    Parts::FixHeight(desc, 20);
    panel.descText = &desc;

    Parts::Gap(texts, 4);
    // The bar leaves room on its right for its caption.
    Object& barRow = Parts::Node(texts, "progress");
    Parts::FixHeight(barRow, CatalogueLook::kProgressBarHeight);
    MyProgressBar& bar = ProgressBar(barRow, true);
    Parts::Rect(bar).SetStretch({.right = 120});
    panel.progressBar = &bar;

    panel.completePanel = &CompleteMark(look, {-12, 12});
    LockOver(look, panel, {0, 0.5f}, {54, 0});
    UnknownOver(look, panel);
    return look;
}

// A card of the two-column grid: the picture across the top, then the number, the title
// and the progress.
Object& GridLook(Object& root) {
    Object& look = Card(root, "gridView");
    auto& panel = look.AddComponent<LessonPanel>();
    Object& content = Parts::Node(look, "content");
    Parts::Column(content, 0);

    ImageUrl& logo = CatalogueLook::Picture(content, "logo", Theme::kCardRadius);
    Parts::FixHeight(logo, 96);
    panel.logo = &logo;

    Object& texts = Parts::Node(content, "texts");
    Parts::Column(texts, 2, {.left = 12, .right = 12, .top = 8});
    panel.numberText = &NumberText(texts);

    // Three lines at the designed size, so the bar and its caption stay clear of it.
    platform::Text& title = CatalogueLook::EntryTitle(texts, 15);
    Parts::FixHeight(title, 62);
    panel.titleText = &title;

    Parts::Gap(texts, 6);
    MyProgressBar& bar = ProgressBar(texts, false);
    Parts::FixHeight(bar, CatalogueLook::kProgressBarHeight);
    panel.progressBar = &bar;

    panel.completePanel = &CompleteMark(look, {-8, 8});
    LockOver(look, panel, {0.5f, 0}, {0, 48});
    UnknownOver(look, panel);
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
