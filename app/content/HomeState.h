#pragma once

#include "content/HomeUI.h"
#include "ui/UIState.h"

// The catalogue's state, the home tab's root: entering shows HomeUI, leaving hides it.
class HomeState : public ViewState<HomeUI> {
public:
    explicit HomeState(HomeUI* homeUI) : ViewState(homeUI) {}
};
