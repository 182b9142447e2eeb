#include "auth/SendCodeState.h"

#include "auth/PostSignInRouting.h"
#include "backend/CodeRequest.h"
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
            api->VerifyCode(request, [](bool ok) {
                if (ok) {
                    if (auto* api = AuthorizationApiDelegate::Instance.Get()) {
                        api->GetProfile([] { PostSignInRouting::Route(); });
                    }
                    return;
                }
                if (SendCodeUI* view = SendCodeUI::Instance.Get()) {
                    view->ResetCode();
                }
                if (ModalUI* modal = ModalUI::Instance.Get()) {
                    modal->ErrorModalInit("Неверный код!");
                }
                AuthorizationManagerUI::menuManager->GoToPreviousScreen();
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
