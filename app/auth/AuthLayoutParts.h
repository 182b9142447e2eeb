#pragma once

#include <string>

#include "auth/AuthorizationHead.h"

namespace platform {
class Object;
}  // namespace platform

// What the sign-in screens have in common beyond the kit's parts: a body that scrolls when
// the window is shorter than the form, the heading with the application's mark, the form
// column under it, and the header with the back button.
namespace AuthLayoutParts {

// The screen's scrolling column from `top` units down (under a header, if any), 24 units in
// from the sides; its first part comes `firstTop` units below its top.
platform::Object& Body(platform::Object& screen, float top, float firstTop);
// The application mark and the screen's title and subtitle, next in the body.
void Heading(platform::Object& body, const std::string& title, const std::string& subtitle);
// The column that stacks the form's parts, `gapAbove` units under what precedes it.
platform::Object& Form(platform::Object& body, float gapAbove);
// The header bar with its back button, filled into `head`.
void Header(platform::Object& screen, AuthorizationHead& head);

}  // namespace AuthLayoutParts
