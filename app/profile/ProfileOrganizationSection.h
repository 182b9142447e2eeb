#pragma once

#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

// The organization the user belongs to, or a way to find one.
class ProfileOrganizationSection {
public:
    platform::Weak<platform::Object> organizationSearch;
    platform::Weak<platform::Button> searchButton;
    platform::Weak<platform::Object> viewTitleOrganization;
    platform::Weak<platform::Text> organizationName;
    platform::Weak<platform::Button> editButton;

    void Start();
    void Refresh();
};
