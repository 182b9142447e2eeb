#include "games/BaldaHead.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/HomeManagerUI.h"

void BaldaHead::Start(const GameModel&) {
    Bind(prevStateButton, [] { HomeManagerUI::menuManager->GoToPreviousScreen(); });
}
