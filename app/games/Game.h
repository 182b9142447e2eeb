#pragma once

#include "games/GameFrame.h"
#include "ui/HomeManagerUI.h"

// A mini-game whose screen is the home tab's state `TState`.
template <class TState>
class Game : public GameFrame {
protected:
    void ReturnToGame() override { HomeManagerUI::menuManager->GoToScreenOfType<TState>(); }
};
