/*
 * Binds the header's back button; menuManager is read at each tap, not when Start runs.
 */
#include "profile/OrganizationHead.h"

#include "platform/ui/Button.h"
#include "ui/Bind.h"
#include "ui/ProfileManagerUI.h"

void OrganizationHead::Start() {
    Bind(prevStateButton, [] { ProfileManagerUI::menuManager->GoToPreviousScreen(); });
}
