/*
 * Ties the registration view to its request logic, listening to the view's register event only
 * between Enter and Exit.
 */
#pragma once

#include "auth/RegisterUsingEmailUI.h"
#include "ui/UIState.h"

class RegisterUsingEmailState : public ViewState<RegisterUsingEmailUI> {
public:
    explicit RegisterUsingEmailState(RegisterUsingEmailUI* registerUsingEmailUI);

protected:
    void Enter(const StateParameters& parameters) override;
    void Exit() override;

private:
    RegisterUsingEmailUI* registerUsingEmailUI;
    std::function<void()> onRegisterButtonPressed;
    /* Set by Enter, needed by Exit to remove that listener. */
    platform::ListenerId registerId = 0;
};
