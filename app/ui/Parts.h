#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Insets.h"
#include "ui/Theme.h"

namespace platform {
class Button;
class Component;
class ContentSizeFitter;
class FocusScope;
class Graphic;
class HorizontalLayoutGroup;
class Image;
class Object;
class RawImage;
class RectTransform;
class ScrollRect;
class Selectable;
class Text;
class Toggle;
class VerticalLayoutGroup;
template <class T>
class Weak;
}  // namespace platform
class Loader;
class ScreenTitle;

// The parts every screen is built from, so screens look alike and a layout reads as a list
// of parts. Every part is a child object with a RectTransform, stretched over its parent
// until the caller places it; inside a column its height is what FixHeight gives it.
// Pictures and panels are decoration: they let taps through to what lies under them,
// unless a part says it takes them (a screen's background, a shade over a locked entry).
// Every button and toggle made here clicks when the user taps or switches it; what only
// takes taps (a background, a shade, a backdrop) stays silent.
namespace Parts {

struct TextLook {
    float size = Theme::kBodySize;
    platform::Color color = Theme::kBody;
    platform::TextAlignment alignment = platform::TextAlignment::MiddleLeft;
    platform::FontStyle style = platform::FontStyle::Normal;
};

struct ButtonLook {
    platform::Color background;
    platform::Color text;
    float radius = 12;
    float fontSize = Theme::kBodySize;
    // The height it takes in a column; 0 leaves it to the caller.
    float height = 0;
};

using platform::FontStyle;
using platform::TextAlignment;

// A screen's title in its header, and the titles and text of cards and dialogs.
inline constexpr TextLook kScreenTitle{Theme::kTitleSize, Theme::kTitle, TextAlignment::MiddleLeft,
                                       FontStyle::Bold};
inline constexpr TextLook kCardTitle{Theme::kBodySize, Theme::kTitle, TextAlignment::MiddleLeft,
                                     FontStyle::Bold};
inline constexpr TextLook kDialogTitle{22, Theme::kTitle, TextAlignment::MiddleCenter,
                                       FontStyle::Bold};
inline constexpr TextLook kBody{Theme::kBodySize, Theme::kBody};
inline constexpr TextLook kCentred{Theme::kBodySize, Theme::kBody, TextAlignment::MiddleCenter};
inline constexpr TextLook kCaption{Theme::kSmallSize, Theme::kBody};
inline constexpr TextLook kMutedCaption{Theme::kSmallSize, Theme::kMuted};
inline constexpr TextLook kEntryTitle{Theme::kBodySize, Theme::kTitle, TextAlignment::UpperLeft,
                                      FontStyle::Bold};
inline constexpr TextLook kEntryNote{Theme::kSmallSize, Theme::kMuted, TextAlignment::UpperLeft};

// The sign-in forms' buttons, the dialogs' buttons, and the cards' smaller ones.
inline constexpr ButtonLook kFormButton{Theme::kPrimary, Theme::kWhite, 14, 17, 52};
inline constexpr ButtonLook kFormLink{Theme::kTransparent, Theme::kAccent, 14, Theme::kBodySize,
                                      40};
inline constexpr ButtonLook kPrimaryButton{Theme::kPrimary, Theme::kWhite, 12, Theme::kBodySize,
                                           48};
inline constexpr ButtonLook kSecondaryButton{Theme::kSoft, Theme::kAccent, 12, Theme::kBodySize,
                                             48};
inline constexpr ButtonLook kCardButton{Theme::kSoft, Theme::kAccent, 12, 15, 44};

// A screen's root: a background over the whole parent, named after the view; it takes the
// taps that no control on the screen takes.
platform::Object& Screen(platform::Object& parent, const std::string& name);
// An empty part.
platform::Object& Node(platform::Object& parent, const std::string& name);

// What the keyboard and the window do on a screen, declared once where its layout is
// built; the same works for any block with keys of its own (a dialog, an edit form).
// While the screen is shown, the window's title names it ("Вход — medlearn").
ScreenTitle& Title(platform::Object& screen, const std::string& title);
// Enter presses `button` when the focused control does not act on Enter itself; a button
// that is not interactable (a form not filled in yet) stays unpressed.
void PrimaryAction(platform::Object& scope, platform::Button& button);
// `field` takes the keyboard focus each time `scope` is shown (a screen whose main job is
// one field: a code, a search).
void FirstField(platform::Object& scope, platform::Selectable& field);
// While `scope` is shown the focus stays inside it and Tab goes round its controls only;
// when it hides, the control that had the focus before gets it back (a dialog).
void KeepFocusInside(platform::Object& scope);
// The keyboard arrangement of `scope`, added when it has none.
platform::FocusScope& Keys(platform::Object& scope);

// A screen's content that scrolls when the window is shorter than it, `top` units down:
// the scroll view `scroll` over the rest of the screen and its content, which stacks its
// children inside `padding` and is returned.
platform::Object& ScrollBody(platform::Object& screen, float top, platform::Insets padding);

// Stacks the object's active children from the top, each as wide as the column and as high
// as it asks to be.
platform::VerticalLayoutGroup& Column(platform::Object& object, float spacing,
                                      platform::Insets padding = {});
// Lays the object's children side by side across its height, sharing its width (Grow).
platform::HorizontalLayoutGroup& Row(platform::Object& object, float spacing,
                                     platform::Insets padding = {});
// The object's height follows what its children ask for.
platform::ContentSizeFitter& FitHeight(platform::Object& object);
// The object's rectangle, added when it has none.
platform::RectTransform& Rect(platform::Object& object);
platform::RectTransform& Rect(platform::Component& component);
// The object takes exactly `height` in a column.
void FixHeight(platform::Object& object, float height);
void FixHeight(platform::Component& component, float height);
// The object shares its row's width with its growing siblings.
void Grow(platform::Object& object);
// A blank of `height` in a column.
platform::Object& Gap(platform::Object& column, float height);

// A rounded panel of `color` (a card in a screen's column, a badge): decoration.
platform::Object& Panel(platform::Object& parent, const std::string& name, platform::Color color,
                        float radius = 0);
// The same panel taking the taps meant for what lies under it (a shade over a locked
// entry, a dialog's backdrop).
platform::Object& Shade(platform::Object& parent, const std::string& name, platform::Color color,
                        float radius = 0);
// A white card whose content stacks in a column inside `padding`.
platform::Object& Card(platform::Object& parent, const std::string& name, float spacing,
                       platform::Insets padding, float radius = Theme::kCardRadius);

platform::Text& Label(platform::Object& parent, const std::string& name, const std::string& text,
                      const TextLook& look);
// The label wraps and, when its text needs more lines than its box holds, shows the words
// that fit with "…" at the end (TextClamp); a word wider than the line shrinks the label.
platform::Text& KeepInBox(platform::Text& label);
// A small caption over a form's field, named "caption".
platform::Text& Caption(platform::Object& column, const std::string& text);
// A text field of a form, 48 units high in its column.
platform::InputField& Field(platform::Object& column, const std::string& name,
                            const std::string& placeholder, platform::InputContentType type);
// A picture of the resources ("Images/<sprite>") at its own proportions: decoration.
platform::Image& Icon(platform::Object& parent, const std::string& name, const std::string& sprite,
                      platform::Color tint = Theme::kWhite);
// A remote picture's raw image, rounded; decoration.
platform::RawImage& Picture(platform::Object& parent, const std::string& name, float radius);

// Makes a part a button (a card that is its own tap area, a photo that picks a new one):
// `target` shows its hover and press, and it clicks like every button.
platform::Button& ButtonOn(platform::Object& object, platform::Graphic& target);
// Makes a button or toggle that a layout built by other means click when used.
void Clicks(platform::Component& control);

// A rounded button with a centred label; the label object is named `labelName`.
platform::Button& Button(platform::Object& parent, const std::string& name,
                         const std::string& label, const ButtonLook& look,
                         const std::string& labelName = "Text");
// A button showing a picture over a coloured disc (edit, remove, clear); the picture is the
// part `iconName`, `look.inset` in from the disc's edges.
struct DiscLook {
    platform::Color disc;
    platform::Color tint;
    float radius;
    float inset;
};
platform::Button& IconButton(platform::Object& parent, const std::string& name,
                             const std::string& iconName, const std::string& sprite,
                             const DiscLook& look);
// A picture that is a button (a header's back arrow, a small hint mark).
platform::Button& IconButton(platform::Object& parent, const std::string& name,
                             const std::string& sprite, platform::Color tint);
// A transparent button over the whole parent: an entry's tap area.
platform::Button& TapArea(platform::Object& parent, const std::string& name);

// A check box with its label to the right; the whole row takes the tap.
platform::Toggle& Checkbox(platform::Object& parent, const std::string& name,
                           const std::string& label);
// An on/off switch, `kSwitchSize` large: a grey track with the knob on the left while off,
// the primary blue with the knob on the right (its `graphic`, "on") while on.
inline constexpr platform::Vec2 kSwitchSize{52, 32};
platform::Toggle& Switch(platform::Object& parent, const std::string& name);

// A turning spinner: the part `name` with its Loader, and the picture it turns,
// `loaderImage`, `size` wide in the middle of the part.
Loader& Spinner(platform::Object& parent, const std::string& name, float size,
                platform::Color tint = Theme::kPrimary);
// A row of a result list: a tappable white strip with its text and a divider under it.
struct ListRow {
    platform::Button& button;
    platform::Text& text;
};
ListRow ListRowOn(platform::Object& entry, float height);

// A list screen's scroll view under its header, `top` units down: the scroll view
// `scrollRect` and its content `scrolledObj`, which stacks its children and is returned.
platform::Object& PagedList(platform::Object& screen, float top,
                            platform::Weak<platform::ScrollRect>& scrollRect,
                            platform::Weak<platform::RectTransform>& scrolledObj);
// The row with a spinner that a list shows until its first page has arrived.
Loader& LoaderRow(platform::Object& column);

}  // namespace Parts
