#include "balance/MoneyUI.h"

#include "ui/BackKey.h"
#include "ui/ProfileManagerUI.h"

void MoneyUI::OnFirstFrame() {
    balanceSections.Start();
    balanceHead.Start();
    // The bundles are asked for once per life of the view.
    bundlesSection.Start();
}

void MoneyUI::OnShown() {
    balanceSections.Start();
}

void MoneyUI::OnFrame() {
    // With a dialog open the key is the dialog's, and closes only the dialog.
    if (BackKey::PressedForScreens()) {
        ProfileManagerUI::menuManager->GoToPreviousScreen();
    }
}

void MoneyUI::RefreshBalance() {
    if (MoneyUI* view = Instance.Get(); view != nullptr && view->IsActiveAndEnabled()) {
        view->balanceSections.Start();
    }
}
