/*
 * Binds the back button to one step back in the profile menu.
 */
#include "balance/BalanceHead.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/ProfileManagerUI.h"

void BalanceHead::Start() {
    Bind(prevStateButton, [] { ProfileManagerUI::menuManager->GoToPreviousScreen(); });
}
