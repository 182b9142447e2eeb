#include "profile/ProfileUI.h"

#include "analytics/AnalyticsComponent.h"
#include "data/DataContainer.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "ui/Bind.h"

void ProfileUI::ShowUI() {
    UIShowableHidable::ShowUI();
    Refresh();
}

void ProfileUI::Refresh() {
    organizationSection.Refresh();
    infoSection.Refresh();
    balanceSection.Refresh();
    attachmentsSection.Refresh(true);
}

void ProfileUI::OnShown() {
    // Drawn at once from the profile in memory (ShowUI), and again once the fresh one is in.
    if (DataContainer* data = DataContainer::Instance.Get()) {
        // A progress that could not be had before is asked for again.
        data->EnsureProgress();
        platform::Weak<ProfileUI> self(this);
        data->UpdateProfile([self] {
            if (ProfileUI* view = self.Get()) {
                view->Refresh();
            }
        });
    }
}

void ProfileUI::OnFirstFrame() {
    if (AnalyticsComponent* analytics = AnalyticsComponent::Instance.Get()) {
        analytics->GameStart();
    }
    // Shown just before, the screen may have asked for the progress already.
    if (DataContainer* data = DataContainer::Instance.Get(); data && !data->ProgressLoading()) {
        data->UpdateProgress();
    }
    Bind(promoButton, [] {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->PromoModal();
        }
    });
    gidViewed = BoolHashed(kGidViewedKey);
    if (!gidViewed.Value()) {
        StartTask(InviteToTheGuide());
    }
    attachmentsSection.Start();
    organizationSection.Start();
    infoSection.Start();
    balanceSection.Start();
}

platform::FrameTask ProfileUI::InviteToTheGuide() {
    // A dialog already on screen (the upload reminder, a promo result) is read first: the
    // invitation would otherwise replace it before the user has seen it.
    co_await platform::WaitUntil([] { return !ModalUI::IsShown(); });
    if (!gidViewed.Value()) {
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->GidModal(gidViewed);
        }
    }
}

bool ProfileUI::RunTask(platform::FrameTask task) {
    ProfileUI* view = Instance.Get();
    if (view == nullptr || !view->GetObject().ActiveInHierarchy()) {
        platform::Log::Warning("Profile task dropped: the profile screen is not shown");
        return false;
    }
    view->StartTask(std::move(task));
    return true;
}
