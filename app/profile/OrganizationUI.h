#pragma once

#include <string>

#include "platform/core/Weak.h"
#include "profile/AutoCompleteInputField.h"
#include "profile/OrganizationHead.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
}

// The organization search of the profile tab: the user finds an organization by its title
// and joins it with a tap.
class OrganizationUI : public ScreenView<OrganizationUI> {
public:
    std::string TypeName() const override { return "OrganizationUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static OrganizationUI& Build(platform::Object& parent);

    OrganizationHead organizationHead;
    platform::Weak<AutoCompleteInputField> autoCompleteInputField;

    // Sends the organization's invite code; with the profile it returns, the profile
    // screen comes back. Runs on FrameTaskHost, so it completes after this screen is gone.
    static void Join(const std::string& inviteCode);

protected:
    void OnFirstFrame() override;
    void OnShown() override;
    void OnFrame() override;
};
