#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "ui/Theme.h"

namespace platform {
class Object;
class Image;
}  // namespace platform

// One tab button: a selection circle (its first child) and a tinted icon (its second).
class ButtonTap : public platform::Component {
public:
    std::string TypeName() const override { return "ButtonTap"; }

    void Selected();
    void UnSelected();

    platform::Weak<platform::Object> cercle;
    platform::Weak<platform::Image> icon;
    platform::Color defoultColor = Theme::kMuted;
    platform::Color selectable = Theme::kPrimary;

protected:
    void OnCreated() override;
};
