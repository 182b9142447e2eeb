#pragma once

#include "profile/ProfileUI.h"
#include "ui/UIState.h"

// The profile screen's state: entering shows ProfileUI, leaving hides it.
class ProfileState : public ViewState<ProfileUI> {
public:
    explicit ProfileState(ProfileUI* profileUI) : ViewState(profileUI) {}
};
