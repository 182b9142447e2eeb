#pragma once

#include "profile/GidUI.h"
#include "ui/UIState.h"

// The guide's state, the guide tab's root: entering shows GidUI, leaving hides it.
class GidState : public ViewState<GidUI> {
public:
    explicit GidState(GidUI* gidUI) : ViewState(gidUI) {}
};
