#include "balance/MoneyUI.h"

void MoneyUI::OnFirstFrame() {
    balanceSections.Start();
    balanceHead.Start();
    // The bundles are asked for once per life of the view.
    bundlesSection.Start();
}

void MoneyUI::OnShown() {
    balanceSections.Start();
}

void MoneyUI::RefreshBalance() {
    if (MoneyUI* view = Instance.Get(); view != nullptr && view->IsActiveAndEnabled()) {
        view->balanceSections.Start();
    }
}
