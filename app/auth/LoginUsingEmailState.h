/*
 * Declares the state that joins the e-mail sign-in view to the handler of its login event.
 */
#pragma once

#include "auth/LoginUsingEmailUI.h"
#include "ui/UIState.h"

class LoginUsingEmailState : public ViewState<LoginUsingEmailUI> {
public:
    static constexpr const char* kWrongCredentials = "Неверный логин или пароль!";

    explicit LoginUsingEmailState(LoginUsingEmailUI* loginUsingEmailUI);

protected:
    void Enter(const StateParameters& parameters) override;
    void Exit() override;

private:
    LoginUsingEmailUI* loginUsingEmailUI;
    std::function<void()> onLoginButtonPressed;
    /* Written by Enter and read by Exit, so it has meaning only between the two. */
    platform::ListenerId loginId = 0;
};
