#include "auth/AuthLayoutParts.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/LayoutTools.h"
#include "ui/Theme.h"

using platform::Object;
using platform::UiFactory;

namespace AuthLayoutParts {

Object& Screen(Object& parent, const std::string& name) {
    return UiFactory::Panel(parent, name, Theme::kBackground);
}

void Heading(Object& screen, const std::string& title, const std::string& subtitle, float top) {
    auto& mark = UiFactory::Icon(screen, "logo", "logo");
    LayoutTools::Rect(mark).SetFixed({0.5f, 0}, {0, top}, {72, 72});
    auto& titleText =
        UiFactory::Label(screen, "title", title, Theme::kTitleSize, Theme::kTitle,
                         platform::TextAlignment::MiddleCenter, platform::FontStyle::Bold);
    LayoutTools::Rect(titleText).SetTopStretch({.left = 24, .right = 24, .top = top + 84}, 34);
    auto& subtitleText = UiFactory::Label(screen, "subtitle", subtitle, Theme::kSmallSize,
                                          Theme::kBody, platform::TextAlignment::UpperCenter);
    LayoutTools::Rect(subtitleText).SetTopStretch({.left = 32, .right = 32, .top = top + 122}, 44);
}

Object& Form(Object& screen, float top) {
    Object& form = UiFactory::Node(screen, "form");
    LayoutTools::Rect(form).SetStretch({.left = 24, .right = 24, .top = top, .bottom = 24});
    auto& layout = form.AddComponent<platform::VerticalLayoutGroup>();
    layout.spacing = 12;
    layout.childControlHeight = true;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = true;
    return form;
}

platform::Text& Caption(Object& form, const std::string& text) {
    auto& caption = UiFactory::Label(form, "caption", text, Theme::kSmallSize, Theme::kBody);
    LayoutTools::PreferHeight(caption, 20);
    return caption;
}

platform::InputField& Field(Object& form, const std::string& name, const std::string& placeholder,
                            int contentType) {
    auto& field = UiFactory::Input(form, name, placeholder,
                                   static_cast<platform::InputContentType>(contentType));
    LayoutTools::PreferHeight(field, 48);
    return field;
}

platform::Button& PrimaryButton(Object& form, const std::string& name, const std::string& label) {
    auto& button = UiFactory::TextButton(form, name, label, Theme::kPrimary, Theme::kWhite, 14, 17);
    LayoutTools::PreferHeight(button, 52);
    return button;
}

platform::Button& LinkButton(Object& form, const std::string& name, const std::string& label) {
    auto& button = UiFactory::TextButton(form, name, label, {255, 255, 255, 0}, Theme::kAccent, 14,
                                         Theme::kBodySize);
    LayoutTools::PreferHeight(button, 40);
    return button;
}

void Header(Object& screen, AuthorizationHead& head) {
    Object& bar = UiFactory::Node(screen, "header");
    LayoutTools::Rect(bar).SetTopStretch({}, 56);
    auto& button = UiFactory::TapArea(bar, "prevStateButton");
    LayoutTools::Rect(button).SetFixed({0, 0.5f}, {12, 0}, {120, 44});
    auto& arrow = UiFactory::Label(button.GetObject(), "arrow", "‹", 30, Theme::kAccent,
                                   platform::TextAlignment::MiddleLeft);
    LayoutTools::Rect(arrow).SetStretch({.left = 4, .bottom = 4});
    auto& label = UiFactory::Label(button.GetObject(), "backButtonText", "Назад", Theme::kBodySize,
                                   Theme::kAccent, platform::TextAlignment::MiddleLeft);
    LayoutTools::Rect(label).SetStretch({.left = 24});
    head.prevStateButton = &button;
    head.backButtonText = &label;
}

}  // namespace AuthLayoutParts
