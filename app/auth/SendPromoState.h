/*
 * Connects the promo screen's button to the move into the main scene, listening only while the
 * state is entered.
 */
#pragma once

#include "auth/SendPromoUI.h"
#include "ui/UIState.h"

class SendPromoState : public ViewState<SendPromoUI> {
public:
    explicit SendPromoState(SendPromoUI* sendPromoUI);

protected:
    void Enter(const StateParameters& parameters) override;
    void Exit() override;

private:
    SendPromoUI* sendPromoUI;
    std::function<void()> sendAction;
    platform::ListenerId sendId = 0;
};
