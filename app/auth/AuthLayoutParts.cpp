/*
 * Assembles the pieces that sign-in screens share from the Parts helpers. Body returns the column
 * that Heading and Form append to, so the order of those calls is the order on the screen. Header
 * is attached to the screen itself, outside the scrolling column, and leaves its button and label
 * in the AuthorizationHead it is given.
 */
#include "auth/AuthLayoutParts.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Parts.h"

using platform::Object;

namespace AuthLayoutParts {

namespace {

// The sum of what Heading stacks: 72 for the logo, 12 gap, 34 for the title, 4 gap and 44 for the
// subtitle. A change to one of them has to be made here too.
constexpr float kHeadingHeight = 166;

}  // namespace

Object& Body(Object& screen, float top, float firstTop) {
    return Parts::ScrollBody(screen, top, {.left = 24, .right = 24, .top = firstTop, .bottom = 24});
}

void Heading(Object& body, const std::string& title, const std::string& subtitle) {
    Object& heading = Parts::Node(body, "heading");
    Parts::FixHeight(heading, kHeadingHeight);
    Parts::Column(heading, 0);
    Parts::FixHeight(Parts::Icon(heading, "logo", "logo"), 72);
    Parts::Gap(heading, 12);
    Parts::FixHeight(
        Parts::Label(heading, "title", title,
                     {Theme::kTitleSize, Theme::kTitle, platform::TextAlignment::MiddleCenter,
                      platform::FontStyle::Bold}),
        34);
    Parts::Gap(heading, 4);
    // The subtitle wraps a little narrower than the title.
    Object& below = Parts::Node(heading, "subtitleRow");
    Parts::FixHeight(below, 44);
    platform::Text& subtitleText =
        Parts::Label(below, "subtitle", subtitle,
                     {Theme::kSmallSize, Theme::kBody, platform::TextAlignment::UpperCenter});
    Parts::Rect(subtitleText).SetStretch(platform::Insets::Symmetric(8));
}

Object& Form(Object& body, float gapAbove) {
    // The gap goes into the body, not the form, so it separates the form from what precedes it
    // without adding space inside.
    Parts::Gap(body, gapAbove);
    Object& form = Parts::Node(body, "form");
    Parts::Column(form, 12);
    return form;
}

void Header(Object& screen, AuthorizationHead& head) {
    Object& bar = Parts::Node(screen, "header");
    Parts::Rect(bar).SetTopStretch({}, 56);
    platform::Button& button = Parts::TapArea(bar, "prevStateButton");
    Parts::Rect(button).SetFixed({0, 0.5f}, {12, 0}, {120, 44});
    platform::Text& arrow = Parts::Label(button.GetObject(), "arrow", "‹",
                                         {30, Theme::kAccent, platform::TextAlignment::MiddleLeft});
    Parts::Rect(arrow).SetStretch({.left = 4, .bottom = 4});
    platform::Text& label = Parts::Label(button.GetObject(), "backButtonText", "Назад",
                                         {Theme::kBodySize, Theme::kAccent});
    // Starts at 24 units to leave room for the arrow, which begins at 4; both are children of the
    // button.
    Parts::Rect(label).SetStretch({.left = 24});
    // AuthorizationHead::Start binds the button and sets the label through these two fields, so
    // Header has to run before it.
    head.prevStateButton = &button;
    head.backButtonText = &label;
}

}  // namespace AuthLayoutParts
