#pragma once

#include <string>

#include "auth/AuthorizationHead.h"

namespace platform {
class Object;
}  // namespace platform

// What the sign-in screens have in common beyond the kit's parts: the heading with the
// application's mark, the form column under it, and the header with the back button.
namespace AuthLayoutParts {

// The application mark and the screen's title and subtitle, `top` units down.
void Heading(platform::Object& screen, const std::string& title, const std::string& subtitle,
             float top);
// A column under the heading that stacks the form's parts from `top` down, 24 units in.
platform::Object& Form(platform::Object& screen, float top);
// The header bar with its back button, filled into `head`.
void Header(platform::Object& screen, AuthorizationHead& head);

}  // namespace AuthLayoutParts
