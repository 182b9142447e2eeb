#pragma once

#include "platform/core/Weak.h"
#include "ui/UIShowableHidable.h"

namespace platform {
class RectTransform;
}

// A spinner inside other screens (lists waiting for their first page).
class Loader : public UIShowableHidable {
public:
    std::string TypeName() const override { return "Loader"; }

    platform::Weak<platform::RectTransform> loaderImage;
    int speed = 30;

protected:
    void OnFrame() override;
};
