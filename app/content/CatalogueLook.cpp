#include "content/CatalogueLook.h"

#include "platform/ui/Sprite.h"

#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/ui/GridLayoutGroup.h"

#include "content/ViewContainer.h"

#include "data/ImageUrl.h"
#include "data/RoundedImage.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/LayoutTools.h"
#include "ui/Loader.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

namespace CatalogueLook {

ImageUrl& Picture(Object& parent, const std::string& name, float radius) {
    platform::RawImage& picture = UiFactory::Picture(parent, name, radius);
    picture.color = kPicturePlaceholder;
    picture.raycastTarget = false;
    picture.GetObject().AddComponent<RoundedImage>().radius = radius;
    return picture.GetObject().AddComponent<ImageUrl>();
}

Object& LockShade(Object& parent, const std::string& name, float radius, platform::Vec2 badgeAnchor,
                  platform::Vec2 badgeCentre) {
    Object& shade = UiFactory::Panel(parent, name, kLockShade, radius);
    Object& badge = UiFactory::Panel(shade, "lockBadge", Theme::kAccent, 22);
    badge.GetComponent<platform::Image>()->raycastTarget = false;
    auto& badgeRect = LayoutTools::Rect(badge);
    badgeRect.SetFixed(badgeAnchor, badgeCentre, {44, 44});
    badgeRect.pivot = {0.5f, 0.5f};
    platform::Image& icon = UiFactory::Icon(badge, "lockIcon", "lock", Theme::kWhite);
    icon.raycastTarget = false;
    LayoutTools::Rect(icon).SetFixed({0.5f, 0.5f}, {0, 0}, {24, 24});
    return shade;
}

Loader& LoaderRow(Object& parent) {
    Object& row = UiFactory::Node(parent, "loader");
    LayoutTools::PreferHeight(row, 80);
    Loader& loader = row.AddComponent<Loader>();
    platform::Image& spinner = UiFactory::Icon(row, "loaderImage", "spinner", Theme::kPrimary);
    spinner.raycastTarget = false;
    LayoutTools::Rect(spinner).SetFixed({0.5f, 0.5f}, {0, 0}, {40, 40});
    loader.loaderImage = &LayoutTools::Rect(spinner);
    return loader;
}

platform::Text& EntryTitle(Object& parent, float size) {
    platform::Text& title =
        UiFactory::Label(parent, "titleText", "", size, Theme::kTitle,
                         platform::TextAlignment::UpperLeft, platform::FontStyle::Bold);
    return title;
}

platform::Text& EntryNote(Object& parent, const std::string& name, float size,
                          platform::Color color) {
    platform::Text& note =
        UiFactory::Label(parent, name, "", size, color, platform::TextAlignment::UpperLeft);
    note.wrap = false;
    return note;
}

void EntryLayouts(platform::Object& content, ViewContainer& container) {
    Loader& loader = LoaderRow(content);
    const platform::Insets padding{kScreenPadding, kScreenPadding, 4, kScreenPadding};

    platform::Object& list = platform::UiFactory::Node(content, "listLayout");
    auto& listGroup = list.AddComponent<platform::VerticalLayoutGroup>();
    listGroup.spacing = kListSpacing;
    listGroup.padding = padding;
    listGroup.childControlWidth = true;
    listGroup.childForceExpandWidth = true;
    // Entries keep the height their look gives them.
    listGroup.childControlHeight = false;
    listGroup.childForceExpandHeight = false;

    platform::Object& grid = platform::UiFactory::Node(content, "gridLayout");
    auto& gridGroup = grid.AddComponent<platform::GridLayoutGroup>();
    gridGroup.cellSize = kGridCell;
    gridGroup.spacing = {kGridSpacing, kGridSpacing};
    gridGroup.columns = 2;
    gridGroup.padding = padding;
    gridGroup.childAlignment = platform::TextAlignment::UpperCenter;

    container.listLayout = &list;
    container.gridLayout = &grid;
    container.loader = &loader;
    container.gridViewSprite = platform::Sprite::Load("Images/view_grid");
    container.listViewSprite = platform::Sprite::Load("Images/view_list");
}

}  // namespace CatalogueLook
