#pragma once

#include "content/GamesUI.h"
#include "ui/UIState.h"

// The games list's state: entering shows GamesUI, leaving hides it.
class GamesState : public ViewState<GamesUI> {
public:
    explicit GamesState(GamesUI* gamesUI) : ViewState(gamesUI) {}
};
