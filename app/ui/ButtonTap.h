#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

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
    platform::Color defoultColor{159, 165, 178, 255};
    platform::Color selectable{69, 183, 250, 255};

protected:
    void OnCreated() override;
};
