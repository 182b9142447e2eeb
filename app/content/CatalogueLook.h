#pragma once

#include <string>

#include "platform/core/Math.h"

namespace platform {
class Object;
class Text;
}  // namespace platform
class ImageUrl;
class Loader;
class ViewContainer;

// The parts the catalogue screens and their entries share: the entry sizes, the rounded
// picture of an entry, the lock overlay, the loader row and the screen header.
namespace CatalogueLook {

inline constexpr float kScreenPadding = 16;
inline constexpr float kListSpacing = 12;
inline constexpr platform::Vec2 kGridCell{171, 210};
inline constexpr float kGridSpacing = 16;
inline constexpr float kHeaderHeight = 64;
// Room under the last entry, so it does not end flush with the screen edge.
inline constexpr float kBottomRoom = 24;
inline constexpr float kPictureRadius = 10;
// The picture's own colour: the box shown until the picture arrives, and a tint too faint to
// see on the picture itself.
inline constexpr platform::Color kPicturePlaceholder{240, 245, 252, 255};
inline constexpr platform::Color kLockShade{12, 24, 44, 90};

// A rounded picture loaded from a URL, placed by the caller; its object is named `name`.
ImageUrl& Picture(platform::Object& parent, const std::string& name, float radius);
// The dimmed overlay laid over its whole parent, with the lock badge centred `badgeCentre`
// away from the parent's point `badgeAnchor`.
platform::Object& LockShade(platform::Object& parent, const std::string& name, float radius,
                            platform::Vec2 badgeAnchor, platform::Vec2 badgeCentre);
// A row holding the spinner, shown until a list's first render.
Loader& LoaderRow(platform::Object& parent);
// The loader row and the list and grid layouts of a screen's entries under `content`,
// wired into `container` with the view button's two icons.
void EntryLayouts(platform::Object& content, ViewContainer& container);
// A label of the entries' type scale.
platform::Text& EntryTitle(platform::Object& parent, float size);
platform::Text& EntryNote(platform::Object& parent, const std::string& name, float size,
                          platform::Color color);

}  // namespace CatalogueLook
