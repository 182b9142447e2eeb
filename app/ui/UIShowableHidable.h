#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "ui/IUIShowableHidable.h"

namespace platform {
class RectTransform;
}

// A screen view: a component whose object is shown and hidden by its state.
class UIShowableHidable : public platform::Component, public IUIShowableHidable {
public:
    std::string TypeName() const override { return "UIShowableHidable"; }

    void ShowUI() override;
    void HideUI() override;
    // Remembers the view's rectangle and deactivates the view's object.
    void Instantiate() override;

    platform::Weak<platform::RectTransform> rectTransform;
};
