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

    // Shows the tab; a tab's panel that was shown over the selected one without being
    // selected (the guide opened from its invitation) is hidden, also when the tab was
    // selected already.
    void SelectTab(int index);

    std::vector<platform::Weak<ButtonTap>> tapButton;
    std::vector<platform::Weak<platform::Object>> panelView;
    int selectedTap = 0;

protected:
    void OnFirstFrame() override;

private:
    void SetTab(int index, bool selected);
    void HidePanelsOver(int index);
};
