#include "games/BaldaUI.h"

#include "games/BaldaGame.h"

void BaldaUI::Init(const GameModel& model) {
    if (BaldaGame* game = baldaGame.Get()) {
        game->Start(model);
    }
    baldaHead.Start(model);
    baldaUISettings.Start();
}

void BaldaUI::OnHidden() {
    if (BaldaGame* game = baldaGame.Get()) {
        game->StopGame();
    }
}

void BaldaUI::OnLayoutChanged() {
    baldaUISettings.Start();
}
