#pragma once

#include <string>

#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"
#include "profile/ProfileAttachmentSection.h"
#include "profile/ProfileBalanceSection.h"
#include "profile/ProfileInfoSection.h"
#include "profile/ProfileOrganizationSection.h"
#include "ui/BoolHashed.h"
#include "ui/ScreenView.h"
#include "ui/StoreKeys.h"

namespace platform {
class Button;
class Object;
}  // namespace platform

// The root screen of the profile tab: who the user is, the balance, the organization and
// the document photos, with the promo-code button; the guide dialog on first opening.
class ProfileUI : public ScreenView<ProfileUI> {
public:
    static constexpr const char* kGidViewedKey = StoreKeys::kGidViewed;

    std::string TypeName() const override { return "ProfileUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static ProfileUI& Build(platform::Object& parent);

    ProfileOrganizationSection organizationSection;
    ProfileInfoSection infoSection;
    ProfileAttachmentSection attachmentsSection;
    ProfileBalanceSection balanceSection;
    platform::Weak<platform::Button> promoButton;
    // Whether the user has opened the guide from the guide dialog.
    static inline BoolHashed gidViewed{kGidViewedKey};

    void ShowUI() override;
    // Every section from the held profile; also called after a redeemed promo code.
    void Refresh();

    // Starts `task` on ProfileUI::Instance, so hiding the screen stops it; false (and the
    // task dropped) when there is no active instance.
    static bool RunTask(platform::FrameTask task);

protected:
    void OnShown() override;
    void OnFirstFrame() override;

private:
    platform::FrameTask InviteToTheGuide();
};
