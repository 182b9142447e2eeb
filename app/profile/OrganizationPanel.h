#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/OrganizationModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

// One result entry of the organization search.
class OrganizationPanel : public platform::Component {
public:
    std::string TypeName() const override { return "OrganizationPanel"; }

    // The result entry template: a detached entry, held by the caller until it is parented.
    static std::shared_ptr<platform::Object> Build();

    platform::Weak<platform::Text> text;
    platform::Weak<platform::Button> button;
    OrganizationModel model;

    // Shows `organization`; a tap hands its invite code to `action` (which may be empty).
    void Init(const OrganizationModel& organization,
              std::function<void(const std::string&)> action);
};
