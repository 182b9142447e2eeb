/*
 * Fills the organization block of the profile screen and sends both of its buttons to the
 * organization search. ProfileUI calls Start from its first frame to bind the buttons, and Refresh
 * on each redraw, which swaps the search block for the organization's title once the held profile
 * is an organization's.
 */
#include "profile/ProfileOrganizationSection.h"

#include "data/Profile.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/OrganizationState.h"
#include "ui/Bind.h"
#include "ui/ProfileManagerUI.h"

namespace {

void OpenOrganizationSearch() {
    ProfileManagerUI::menuManager->GoToScreenOfType<OrganizationState>();
}

}  // namespace

void ProfileOrganizationSection::Start() {
    for (const auto& control : {searchButton, editButton}) {
        Bind(control, &OpenOrganizationSearch);
    }
}

void ProfileOrganizationSection::Refresh() {
    const Profile* holder = Profile::Instance.Get();
    // In either case the objects stay exactly as they were built or last set.
    if (holder == nullptr || !holder->IsOrganization()) {
        return;
    }
    if (platform::Object* search = organizationSearch.Get()) {
        search->SetActive(false);
    }
    if (platform::Object* view = viewTitleOrganization.Get()) {
        view->SetActive(true);
    }
    if (platform::Text* text = organizationName.Get()) {
        text->SetText(holder->OrganizationTitle());
    }
}
