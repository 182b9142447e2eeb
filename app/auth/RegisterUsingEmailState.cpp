/*
 * Drives registration while its screen is current: a press of the register button gathers the
 * fields, shows the loader and sends the request. Success leads to the e-mail login screen with a
 * message; failure returns to the form and passes the field errors to the view.
 */
#include "auth/RegisterUsingEmailState.h"

#include "auth/LoginUsingEmailState.h"
#include "backend/RegisterRequest.h"
#include "data/AuthorizationApiDelegate.h"
#include "dialogs/ModalUI.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

RegisterUsingEmailState::RegisterUsingEmailState(RegisterUsingEmailUI* view)
    : ViewState(view), registerUsingEmailUI(view) {
    // Captures nothing and looks the view up through Instance on each press, as the answer's
    // callback does again, since that runs later.
    onRegisterButtonPressed = [] {
        RegisterUsingEmailUI* screen = RegisterUsingEmailUI::Instance.Get();
        if (screen == nullptr) {
            return;
        }
        auto& menu = AuthorizationManagerUI::menuManager;
        // The fields are read before the loader replaces the screen. The phone goes without
        // separators: "+7 (912) 345-67-89" is sent as "+79123456789".
        RegisterRequest request(screen->getEmail(), screen->getPhone(), screen->getPassword());
        menu->GoToScreenOfType<LoaderState>();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            api->SendRegisterModel(request, [](const RegisterResponse& response) {
                auto& menu = AuthorizationManagerUI::menuManager;
                if (response.isOk) {
                    if (ModalUI* modal = ModalUI::Instance.Get()) {
                        modal->ErrorModalInit("Вы успешно зарегистрированы!");
                    }
                    menu->GoToScreenOfType<LoginUsingEmailState>();
                    return;
                }
                // Back first: the fitting tasks of the alerts need their view active.
                menu->GoToPreviousScreen();
                if (RegisterUsingEmailUI* view = RegisterUsingEmailUI::Instance.Get()) {
                    view->ValidationError(response.fieldClientError);
                }
            });
        }
    };
}

void RegisterUsingEmailState::Enter(const StateParameters&) {
    registerId = registerUsingEmailUI->onRegisterButtonPressed.AddListener(onRegisterButtonPressed);
}

void RegisterUsingEmailState::Exit() {
    // Must match the AddListener in Enter; a listener left behind would send the request once more
    // per press after each return to the screen.
    registerUsingEmailUI->onRegisterButtonPressed.RemoveListener(registerId);
}
