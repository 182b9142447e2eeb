/*
 * Connects the phone sign-in screen's events to navigation and to the request for an SMS code.
 * Enter subscribes the three handlers and Exit removes them, so they react only while this state
 * is active. A request shows the loader first, then leads to SendCodeState if it succeeds or back
 * to the previous screen if it fails.
 */
#include "auth/LoginState.h"

#include "auth/LoginUsingEmailState.h"
#include "auth/RegisterUsingEmailState.h"
#include "auth/SendCodeState.h"
#include "backend/PhoneRequest.h"
#include "data/AuthorizationApiDelegate.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

LoginState::LoginState(LoginUI* view) : ViewState(view), loginUI(view) {
    onGetSmsButtonPressed = [] {
        auto& menu = AuthorizationManagerUI::menuManager;
        menu->GoToScreenOfType<LoaderState>();
        // The number can still be read after the switch to the loader because LoginUI empties its
        // field when shown.
        std::string phone = LoginUI::Instance ? LoginUI::Instance->getPhone() : std::string();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            // The number is captured by value, so the code screen receives exactly what was sent,
            // whatever the field holds by then.
            api->SendPhone(PhoneRequest(phone), [phone](bool ok) {
                auto& menu = AuthorizationManagerUI::menuManager;
                if (ok) {
                    menu->GoToScreenOfType<SendCodeState>(MakeParameters({phone}));
                } else {
                    menu->GoToPreviousScreen();
                }
            });
        }
    };
    onLoginUsingEmailPressed = [] {
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginUsingEmailState>();
    };
    onRegisterUsingEmailPressed = [] {
        AuthorizationManagerUI::menuManager->GoToScreenOfType<RegisterUsingEmailState>();
    };
}

void LoginState::Enter(const StateParameters&) {
    // Exit needs these ids to remove the same listeners. A second Enter without an Exit would
    // overwrite them and leave the first set attached.
    getSmsId = loginUI->onGetSmsButtonPressed.AddListener(onGetSmsButtonPressed);
    loginId = loginUI->onLoginUsingEmailPressed.AddListener(onLoginUsingEmailPressed);
    registerId = loginUI->onRegisterUsingEmailPressed.AddListener(onRegisterUsingEmailPressed);
}

void LoginState::Exit() {
    loginUI->onGetSmsButtonPressed.RemoveListener(getSmsId);
    loginUI->onLoginUsingEmailPressed.RemoveListener(loginId);
    loginUI->onRegisterUsingEmailPressed.RemoveListener(registerId);
}
