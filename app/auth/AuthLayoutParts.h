#pragma once

#include <string>

#include "auth/AuthorizationHead.h"

namespace platform {
class Object;
class Button;
class Text;
class InputField;
}  // namespace platform

// The pieces every sign-in screen is built from, so the screens look alike.
namespace AuthLayoutParts {

// The screen's root: a full-screen background with the view's name.
platform::Object& Screen(platform::Object& parent, const std::string& name);
// The application mark and the screen's title and subtitle at the top.
void Heading(platform::Object& screen, const std::string& title, const std::string& subtitle,
             float top);
// A column under the heading that lays out its children from the top, 24 units in.
platform::Object& Form(platform::Object& screen, float top);
// A small caption over a field.
platform::Text& Caption(platform::Object& form, const std::string& text);
platform::InputField& Field(platform::Object& form, const std::string& name,
                            const std::string& placeholder, int contentType);
platform::Button& PrimaryButton(platform::Object& form, const std::string& name,
                                const std::string& label);
platform::Button& LinkButton(platform::Object& form, const std::string& name,
                             const std::string& label);
// The header bar with its back button, filled into `head`.
void Header(platform::Object& screen, AuthorizationHead& head);

}  // namespace AuthLayoutParts
