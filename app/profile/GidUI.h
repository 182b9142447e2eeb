#pragma once

#include <string>

#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Button;
class Object;
class VerticalLayoutGroup;
}  // namespace platform

// The guide tab's screen: how sections, lessons, games, hints, coins and the document check
// work, and a button that leads to the profile. It sits right on the guide tab's panel, so
// that the guide invitation can show it over the profile tab and the profile button, which
// hides that panel, takes it away again.
class GidUI : public ScreenView<GidUI> {
public:
    // The spacing of the guide's content column while it is shown.
    static constexpr float kSpacing = 5;

    std::string TypeName() const override { return "GidUI"; }

    // Builds the screen under `parent`, the tab's panel (hidden once its controller prepares
    // it).
    static GidUI& Build(platform::Object& parent);

    platform::Weak<platform::Button> goToProfileButton;
    // The column of the guide's content.
    platform::Weak<platform::VerticalLayoutGroup> layoutGroup;

    // Shows the guide, over the selected tab when its own tab is not the one selected (the
    // invitation on the profile tab), and lays its content out at once: the kit sizes
    // wrapped text in the same layout pass, so nothing needs to wait for a frame.
    void ShowUI() override;

protected:
    void OnFirstFrame() override;
    // Back closes a guide shown over another tab; on its own tab the tab's history has it.
    void OnFrame() override;

private:
    // The profile tab with its root screen; a guide shown over it goes away.
    void GoToProfile();
    // True while the guide is shown over a tab other than its own.
    bool IsShownOverAnotherTab() const;
    void HideOverlay();
};
