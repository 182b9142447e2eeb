#pragma once

#include "balance/MoneyUI.h"
#include "ui/UIState.h"

// The balance screen's state: entering shows MoneyUI, leaving hides it; the view does the
// rest in its hooks.
class MoneyState : public ViewState<MoneyUI> {
public:
    explicit MoneyState(MoneyUI* moneyUI) : ViewState(moneyUI) {}
};
