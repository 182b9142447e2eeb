#pragma once

#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
class RectTransform;
}  // namespace platform

// The authorization scene's full-screen loader; its image turns clockwise.
class LoaderUI : public ScreenView<LoaderUI> {
public:
    std::string TypeName() const override { return "LoaderUI"; }

    static LoaderUI& Build(platform::Object& parent);

    platform::Weak<platform::RectTransform> loaderImage;
    int speed = 30;

protected:
    void OnFixedTick() override;
};
