#pragma once

#include "games/BaldaUI.h"
#include "ui/UIState.h"

// The word-grid game's state: entering shows BaldaUI, leaving hides it.
class BaldaState : public ViewState<BaldaUI> {
public:
    explicit BaldaState(BaldaUI* baldaUI) : ViewState(baldaUI) {}
};
