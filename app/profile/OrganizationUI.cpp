/*
 * Runs the organization search screen: the first frame starts the header and the search, each
 * showing refreshes the search, and a tapped result goes to Join. Join sends the code, stores the
 * profile that comes back and returns to the profile screen.
 */
#include "profile/OrganizationUI.h"

#include "backend/RequestAPI.h"
#include "data/Profile.h"
#include "profile/ProfileState.h"
#include "ui/BackKey.h"
#include "ui/FrameTaskHost.h"
#include "ui/ProfileManagerUI.h"

void OrganizationUI::OnFirstFrame() {
    organizationHead.Start();
    if (AutoCompleteInputField* search = autoCompleteInputField.Get()) {
        search->Start();
        search->organizationButtonTap = Join;
    }
}

void OrganizationUI::OnShown() {
    if (AutoCompleteInputField* search = autoCompleteInputField.Get()) {
        search->Refresh();
    }
}

void OrganizationUI::OnFrame() {
    // An open dialog (a refused invite code) takes the key first: one press, one step.
    if (BackKey::PressedForScreens()) {
        ProfileManagerUI::menuManager->GoToPreviousScreen();
    }
}

void OrganizationUI::Join(const std::string& inviteCode) {
    FrameTaskHost* host = FrameTaskHost::Instance.Get();
    if (host == nullptr) {
        return;
    }
    host->StartTask(RequestAPI::SendInviteCode(inviteCode, [](std::optional<ProfileModel> profile) {
        // Without a profile the join did not go through: the stored profile and the current screen
        // stay as they are.
        if (!profile) {
            return;
        }
        if (Profile* holder = Profile::Instance.Get()) {
            holder->profile = std::move(profile);
        }
        // Stored before the switch, so the profile screen finds the new data.
        ProfileManagerUI::menuManager->GoToScreenOfType<ProfileState>();
    }));
}
