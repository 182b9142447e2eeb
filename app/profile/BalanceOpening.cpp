/*
 * Sends the profile menu's screen manager to the screen of type MoneyState.
 */
#include "profile/BalanceOpening.h"

#include "balance/MoneyState.h"
#include "ui/ProfileManagerUI.h"

void OpenBalanceScreen() {
    ProfileManagerUI::menuManager->GoToScreenOfType<MoneyState>();
}
