#pragma once

#include "profile/OrganizationUI.h"
#include "ui/UIState.h"

// The organization search's state: entering shows OrganizationUI, leaving hides it.
class OrganizationState : public ViewState<OrganizationUI> {
public:
    explicit OrganizationState(OrganizationUI* organizationUI) : ViewState(organizationUI) {}
};
