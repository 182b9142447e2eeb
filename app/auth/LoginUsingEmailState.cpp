/*
 * Signs the user in with an e-mail address and a password when the view reports a press of the
 * login button. The handler switches to the loader and sends the credentials; success leads
 * through the profile request to PostSignInRouting, failure back to this screen. Enter and Exit
 * attach and detach the handler.
 */
#include "auth/LoginUsingEmailState.h"

#include "auth/PostSignInRouting.h"
#include "backend/LoginRequest.h"
#include "backend/RequestAPI.h"
#include "data/AuthorizationApiDelegate.h"
#include "dialogs/ModalUI.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

LoginUsingEmailState::LoginUsingEmailState(LoginUsingEmailUI* view)
    : ViewState(view), loginUsingEmailUI(view) {
    onLoginButtonPressed = [] {
        LoginUsingEmailUI* screen = LoginUsingEmailUI::Instance.Get();
        if (screen == nullptr) {
            return;
        }
        auto& menu = AuthorizationManagerUI::menuManager;
        // The form is read before the loader replaces the screen, so the request holds the values
        // present at the press.
        LoginRequest request(screen->getEmail(), screen->getPassword());
        menu->GoToScreenOfType<LoaderState>();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            api->SendEmailAndPassword(request, [](bool ok) {
                if (ok) {
                    // Looked up again because the delegate may have gone by the time the reply
                    // arrives.
                    if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
                        // Routing waits for the profile callback, and this handler changes no
                        // screen in the meantime.
                        api->GetProfile([] { PostSignInRouting::Route(); });
                    }
                    return;
                }
                // As at the code check: only the server's no to the credentials means they
                // were wrong; any other failure keeps the request frame's dialog and retry.
                if (RequestAPI::LastFailure().Refused()) {
                    if (ModalUI* modal = ModalUI::Instance.Get()) {
                        modal->ErrorModalInit(kWrongCredentials);
                    }
                }
                AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginUsingEmailState>();
            });
        }
    };
}

void LoginUsingEmailState::Enter(const StateParameters&) {
    // The id is kept so that Exit can remove this same listener.
    loginId = loginUsingEmailUI->onLoginButtonPressed.AddListener(onLoginButtonPressed);
}

void LoginUsingEmailState::Exit() {
    loginUsingEmailUI->onLoginButtonPressed.RemoveListener(loginId);
}
