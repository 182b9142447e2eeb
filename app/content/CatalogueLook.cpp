/*
 * Builds the widgets that catalogue screens and their entries have in common, so that sizes,
 * colours and component wiring are set in one place. The builders add their objects under the
 * parent they are given, and most hand back the part that the caller goes on to place or fill,
 * with its text still empty. EntryLayouts returns nothing and writes what it made into the
 * ViewContainer instead, from which a screen then renders its entries.
 */
#include "content/CatalogueLook.h"

#include "content/MyProgressBar.h"
#include "content/ViewContainer.h"
#include "data/ImageUrl.h"
#include "data/RoundedImage.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/ColumnGrid.h"
#include "ui/Loader.h"
#include "ui/Parts.h"

using platform::Object;

namespace CatalogueLook {

ImageUrl& Picture(Object& parent, const std::string& name, float radius) {
    platform::RawImage& picture = Parts::Picture(parent, name, radius);
    // The box shown until the picture arrives, and a tint too faint to see on the picture.
    picture.color = Theme::kPicturePlaceholder;
    // The picture and its RoundedImage get the same radius, so the two cannot disagree about the
    // corners.
    picture.GetObject().AddComponent<RoundedImage>().radius = radius;
    return picture.GetObject().AddComponent<ImageUrl>();
}

Object& LockShade(Object& parent, const std::string& name, float radius, platform::Vec2 badgeAnchor,
                  platform::Vec2 badgeCentre, platform::Text** price) {
    constexpr float kBadge = 44;
    constexpr float kIcon = 24;
    Object& shade = Parts::Shade(parent, name, Theme::kLockShade, radius);
    // Half the side as radius, 22 of 44, makes a disc of the square badge; once a price widens it,
    // the same radius gives the pill its round ends.
    Object& badge = Parts::Panel(shade, "lockBadge", Theme::kAccent, kBadge / 2);
    auto& badgeRect = Parts::Rect(badge);
    badgeRect.SetFixed(badgeAnchor, badgeCentre, {kBadge, kBadge});
    // With the pivot in the middle, badgeCentre really is the badge's centre, and a badge that
    // widens for its price grows equally to both sides.
    badgeRect.SetPivot({0.5f, 0.5f});
    platform::Image& icon = Parts::Icon(badge, "lockIcon", "lock", Theme::kWhite);
    // A caller that wants no price gets the plain badge: the icon is centred by hand, and no
    // layout group or fitter is added that could change its size of 44 by 44.
    if (price == nullptr) {
        Parts::Rect(icon).SetFixed({0.5f, 0.5f}, {0, 0}, {kIcon, kIcon});
        return shade;
    }
    // The lock, then the price; the pill grows with the price from its centre.
    constexpr float kInset = (kBadge - kIcon) / 2;
    // kInset is (44 - 24) / 2 = 10, so the icon and the insets above and below it add up to the
    // fixed height of 44; only the width is left to the content.
    auto& row =
        Parts::Row(badge, 6, {.left = kInset, .right = 14, .top = kInset, .bottom = kInset});
    row.SetChildForceExpandWidth(false);
    badge.AddComponent<platform::ContentSizeFitter>().SetHorizontalFit(
        platform::FitMode::PreferredSize);
    auto& iconSize = icon.GetObject().AddComponent<platform::LayoutElement>();
    iconSize.SetPreferredWidth(kIcon);
    // The minimum equals the preferred width, so that a long price cannot squeeze the icon.
    iconSize.SetMinWidth(kIcon);
    platform::Text& label = Parts::Label(
        badge, "priceText", "",
        {15, Theme::kWhite, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    label.SetWrap(false);
    // There is no price yet, so the label starts inactive; its object must be active for a price
    // to show.
    label.GetObject().SetActive(false);
    *price = &label;
    return shade;
}

// Copies the kit's title look and changes the size alone, so a change to Parts::kEntryTitle
// reaches these titles too.
platform::Text& EntryTitle(Object& parent, float size) {
    Parts::TextLook look = Parts::kEntryTitle;
    look.size = size;
    return Parts::KeepInBox(Parts::Label(parent, "titleText", "", look));
}

platform::Text& EntryNote(Object& parent, const std::string& name, float size,
                          platform::Color color) {
    platform::Text& note =
        Parts::Label(parent, name, "", {size, color, platform::TextAlignment::UpperLeft});
    // One line is the default; a caller that needs more turns wrapping on again, as the game entry
    // does for its description.
    note.SetWrap(false);
    return note;
}

platform::Image& ViewButton(Object& header) {
    // Starts with the grid's icon, which fits a screen that opens as a list, since the image shows
    // the view a tap leads to.
    platform::Button& button = Parts::IconButton(header, "viewButton", "view_grid", Theme::kAccent);
    Parts::Rect(button).SetFixed({1, 0.5f}, {-kScreenPadding, 0}, {32, 32});
    return *button.GetObject().GetComponent<platform::Image>();
}

void EntryLayouts(Object& content, ViewContainer& container) {
    Loader& loader = Parts::LoaderRow(content);
    // Both layouts share this padding, so the outer edges stay put when the view is switched.
    const platform::Insets padding{
        .left = kScreenPadding, .right = kScreenPadding, .top = 4, .bottom = kScreenPadding};

    Object& list = Parts::Node(content, "listLayout");
    auto& listGroup = Parts::Column(list, kListSpacing, padding);
    // Entries keep the height their look gives them.
    listGroup.SetChildControlHeight(false);

    Object& grid = Parts::Node(content, "gridLayout");
    // Two columns at any width the window gives the column.
    auto& gridGroup = grid.AddComponent<ColumnGrid>();
    // Two cells of 171, the gap of 16 and the side paddings of 16 each make 390, the content width
    // at which a cell has its designed size; at the least cell width of 120 the same sum is 288.
    gridGroup.SetCellSize(kGridCell);
    gridGroup.SetMinCellWidth(kGridMinCellWidth);
    gridGroup.SetSpacing({kGridSpacing, kGridSpacing});
    gridGroup.SetColumns(2);
    gridGroup.SetPadding(padding);
    gridGroup.SetChildAlignment(platform::TextAlignment::UpperCenter);

    container.listLayout = &list;
    container.gridLayout = &grid;
    container.loader = &loader;
    container.gridViewSprite = platform::Sprite::Load("Images/view_grid");
    container.listViewSprite = platform::Sprite::Load("Images/view_list");
}

MyProgressBar& ProgressBar(Object& parent) {
    constexpr float kRadius = kProgressBarHeight / 2;
    Object& track = Parts::Panel(parent, "progressBar", Theme::kProgressTrack, kRadius);
    auto& bar = track.AddComponent<MyProgressBar>();
    bar.backgroundImage = track.GetComponent<platform::Image>();
    Object& fill = Parts::Panel(track, "progressBar", Theme::kProgressFill, kRadius);
    auto& fillRect = Parts::Rect(fill);
    fillRect.SetAnchorMin({0, 0});
    fillRect.SetAnchorMax({0, 1});
    // Both anchors lie on the track's left edge and span its full height; with the pivot on the
    // left too, a width given to the fill extends to the right. It starts at 0, an empty bar.
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetAnchoredPosition({0, 0});
    fillRect.SetSizeDelta({0, 0});
    bar.progressBar = &fill;
    bar.progressText = &EntryNote(track, "progressText", 12, Theme::kBody);
    return bar;
}

}  // namespace CatalogueLook
