#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace platform {
class Object;
}
class ButtonTap;

// The main scene's bottom tab bar: profile (tab 0), home, guide, settings.
class TapBarMenu : public platform::Component {
public:
    static platform::Weak<TapBarMenu> Instance;

    std::string TypeName() const override { return "TapBarMenu"; }

    void SelectTab(int index);

    std::vector<platform::Weak<ButtonTap>> tapButton;
    std::vector<platform::Weak<platform::Object>> panelView;
    int selectedTap = 0;

protected:
    void OnFirstFrame() override;

private:
    void SetTab(int index, bool selected);
};
