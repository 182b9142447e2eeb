#include "auth/SendCodeState.h"

#include "auth/PostSignInRouting.h"
#include "backend/CodeRequest.h"
#include "backend/RequestAPI.h"
#include "data/AuthorizationApiDelegate.h"
#include "dialogs/ModalUI.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/LoaderState.h"

std::optional<std::string> SendCodeState::phone;

SendCodeState::SendCodeState(SendCodeUI* view) : ViewState(view), sendCodeUI(view) {
    onSendButtonPressed = [] {
        std::string code = SendCodeUI::Instance ? SendCodeUI::Instance->GetCode() : "";
        CodeRequest request(code, phone.value_or(""));
        AuthorizationManagerUI::menuManager->GoToScreenOfType<LoaderState>();
        if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
            api->VerifyCode(request, [code](bool ok) {
                if (ok) {
                    if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
                        api->GetProfile([] { PostSignInRouting::Route(); });
                    }
                    return;
                }
                // Only the server's own no to the code means the code was wrong. A fault on
                // the way (no connection, a server error, an answer that could not be read)
                // keeps the request frame's dialog, with its retry, and the code as typed.
                const bool refused = RequestAPI::LastFailure().Refused();
                if (refused) {
                    if (SendCodeUI* view = SendCodeUI::Instance.Get()) {
                        view->ResetCode();
                    }
                    if (ModalUI* modal = ModalUI::Instance.Get()) {
                        modal->ErrorModalInit(kWrongCode);
                    }
                }
                AuthorizationManagerUI::menuManager->GoToPreviousScreen();
                if (SendCodeUI* view = SendCodeUI::Instance.Get(); view != nullptr && !refused) {
                    view->RestoreCode(code);
                }
            });
        }
    };
}

void SendCodeState::Enter(const StateParameters& parameters) {
    phone.reset();
    if (parameters && !parameters->empty()) {
        if (const auto* text = std::any_cast<std::string>(&parameters->front())) {
            phone = *text;
        }
    }
    sendId = sendCodeUI->onSendCodeButtonPressed.AddListener(onSendButtonPressed);
}

void SendCodeState::Exit() {
    sendCodeUI->onSendCodeButtonPressed.RemoveListener(sendId);
}
