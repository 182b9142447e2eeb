/*
 * Builds pieces of the game screens from the general Parts helpers, hanging each one under a
 * parent the caller passes in. Every piece gets a fixed place or height inside its parent, so a
 * row or column only has to arrange the outer nodes. The builders share nothing but constants and
 * return references to the components inside; the caller gives the buttons their actions and the
 * time its text.
 */
#include "games/GameLayoutParts.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Parts.h"

using platform::Object;

namespace GameLayoutParts {

namespace {

// Wider than the default disc of 44, so a caption can run past the disc on both sides.
constexpr float kCaptionedWidth = 76;

}  // namespace

Header BuildHeader(Object& screen, const std::string& name, const std::string& title) {
    Object& header = Parts::Node(screen, name);
    Parts::Rect(header).SetTopStretch({}, kHeaderHeight);
    platform::Button& back = Parts::TapArea(header, "prevStateButton");
    platform::Image& arrow = Parts::Icon(back.GetObject(), "backIcon", "back", Theme::kAccent);
    Parts::Rect(arrow).SetFixed({0, 0.5f}, {kScreenPadding, 0}, {22, 22});
    platform::Text& label = Parts::Label(back.GetObject(), "header", title, Parts::kScreenTitle);
    label.SetWrap(false);
    // Starts the title clear of the arrow, which begins at 16 and is 22 wide, so it ends at 38 and
    // leaves a gap of 8.
    Parts::Rect(label).SetStretch({.left = 46});
    return {back, label};
}

void FixedHeight(Object& object, float height) {
    Parts::FixHeight(object, height);
    // Relies on FixHeight having given the object its layout element, so these two calls cannot
    // change places.
    object.GetComponent<platform::LayoutElement>()->SetFlexibleHeight(0);
}

platform::Text& TimeText(Object& row, float height) {
    Object& holder = Parts::Node(row, "timeHolder");
    Parts::Grow(holder);
    platform::Text& time = Parts::Label(
        holder, "timeText", "",
        {18, Theme::kAccent, platform::TextAlignment::MiddleLeft, platform::FontStyle::Bold});
    time.SetWrap(false);
    Parts::Rect(time).SetTopStretch({}, height);
    return time;
}

RoundButton CaptionedButton(Object& row, const std::string& name, const std::string& viewName,
                            const std::string& sprite, const std::string& caption, float disc) {
    Object& holder = Parts::Node(row, name + "Holder");
    auto& element = holder.AddComponent<platform::LayoutElement>();
    element.SetPreferredWidth(kCaptionedWidth);
    element.SetMinWidth(kCaptionedWidth);
    element.SetFlexibleWidth(0);
    // Both measures follow the disc: 44 gives 22 and about 10.
    platform::Button& button = Parts::IconButton(
        holder, name, viewName, sprite, {Theme::kSoft, Theme::kAccent, disc / 2, disc * 0.23f});
    Parts::Rect(button).SetFixed({0.5f, 0}, {0, 0}, {disc, disc});
    platform::Text& label = Parts::Label(holder, "caption", caption,
                                         {11, Theme::kBody, platform::TextAlignment::MiddleCenter});
    label.SetWrap(false);
    label.raycastTarget = false;
    // One unit below the disc: with a disc of 44 the caption covers 45 to 58.
    Parts::Rect(label).SetTopStretch({.top = disc + 1}, 13);
    // IconButton returns only the button, so the picture is found again by the name it was just
    // given.
    auto* view = button.GetObject().FindChild(viewName)->GetComponent<platform::Image>();
    return {button, *view};
}

}  // namespace GameLayoutParts
