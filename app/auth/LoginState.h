/*
 * Declares the state that drives the phone sign-in view, holding its event handlers and the ids
 * under which they are subscribed.
 */
#pragma once

#include "auth/LoginUI.h"
#include "platform/core/Event.h"
#include "ui/UIState.h"

class LoginState : public ViewState<LoginUI> {
public:
    explicit LoginState(LoginUI* loginUI);

protected:
    void Enter(const StateParameters& parameters) override;
    void Exit() override;

private:
    /* Has to be non-null and alive whenever Enter or Exit runs. */
    LoginUI* loginUI;
    std::function<void()> onGetSmsButtonPressed;
    std::function<void()> onLoginUsingEmailPressed;
    std::function<void()> onRegisterUsingEmailPressed;
    platform::ListenerId getSmsId = 0;
    platform::ListenerId loginId = 0;
    platform::ListenerId registerId = 0;
};
