#pragma once

#include <string>

#include "platform/core/Math.h"

namespace platform {
class Image;
class Object;
class Text;
}  // namespace platform
class ImageUrl;
class MyProgressBar;
class ViewContainer;

// What the catalogue screens and their entries share beyond the kit's parts: the entry
// sizes, the rounded picture of an entry, the lock over a locked entry, the list and grid
// layouts and the button that switches between them.
namespace CatalogueLook {

inline constexpr float kScreenPadding = 16;
inline constexpr float kListSpacing = 12;
// A grid cell as designed; its width follows the column's (ColumnGrid), down to the least
// that still shows a title's longest word.
// Three lines of title at the designed type size fit a cell's texts.
inline constexpr platform::Vec2 kGridCell{171, 230};
inline constexpr float kGridMinCellWidth = 120;
inline constexpr float kGridSpacing = 16;
inline constexpr float kHeaderHeight = 64;
inline constexpr float kPictureRadius = 10;

// A rounded picture loaded from a URL, placed by the caller; its object is named `name`.
ImageUrl& Picture(platform::Object& parent, const std::string& name, float radius);
// The dimmed overlay laid over its whole parent, taking its taps, with the lock badge
// centred `badgeCentre` away from the parent's point `badgeAnchor`. With `price` the badge
// also says what opening costs: the label `priceText` after the lock, the badge as wide as
// they need (a disc while the label is empty).
platform::Object& LockShade(platform::Object& parent, const std::string& name, float radius,
                            platform::Vec2 badgeAnchor, platform::Vec2 badgeCentre,
                            platform::Text** price = nullptr);
// The loader row and the list and grid layouts of a screen's entries under `content`,
// wired into `container` with the view button's two icons.
void EntryLayouts(platform::Object& content, ViewContainer& container);
// The header's button that switches between the list and the grid; its image shows the
// icon of the other view.
platform::Image& ViewButton(platform::Object& header);
// A label of the entries' type scale; titles keep within their box (Parts::KeepInBox),
// notes stay on one line.
platform::Text& EntryTitle(platform::Object& parent, float size);
platform::Text& EntryNote(platform::Object& parent, const std::string& name, float size,
                          platform::Color color);
// An entry's progress bar under `parent`: the rounded track, its fill growing from the
// left and the caption `progressText` on the track, which the caller places.
inline constexpr float kProgressBarHeight = 8;
MyProgressBar& ProgressBar(platform::Object& parent);

}  // namespace CatalogueLook
