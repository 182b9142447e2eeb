/*
 * Supplies what the base controller needs for the profile tab: states wrapped around the current
 * view instances, and ProfileState as the root.
 */
#include "shell/ProfileManagerUI.h"

#include "profile/OrganizationState.h"
#include "profile/ProfileState.h"

std::shared_ptr<MenuManager> ProfileManagerUI::menuManager;

std::vector<std::shared_ptr<UIState>> ProfileManagerUI::BuildStates() {
    return {std::make_shared<OrganizationState>(OrganizationUI::Instance.Get()),
            std::make_shared<ProfileState>(ProfileUI::Instance.Get())};
}

std::type_index ProfileManagerUI::RootState() const {
    return typeid(ProfileState);
}
