/*
 * Finishes the promo step: a press always enters the main scene, and a typed code also opens the
 * result dialog.
 */
#include "auth/SendPromoState.h"

#include "auth/PostSignInRouting.h"
#include "dialogs/ModalUI.h"

SendPromoState::SendPromoState(SendPromoUI* view) : ViewState(view), sendPromoUI(view) {
    sendAction = [] {
        // Read before the scene change, while the view is still there; no view counts as no code.
        std::string code = SendPromoUI::Instance ? SendPromoUI::Instance->GetCode() : "";
        PostSignInRouting::EnterMainScene();
        // The result dialog replaces the upload reminder, which is then not seen.
        if (!code.empty()) {
            if (ModalUI* modal = ModalUI::Instance.Get()) {
                modal->PromoResultModal(code);
            }
        }
    };
}

void SendPromoState::Enter(const StateParameters&) {
    sendId = sendPromoUI->onSendPromoButtonPressed.AddListener(sendAction);
}

void SendPromoState::Exit() {
    sendPromoUI->onSendPromoButtonPressed.RemoveListener(sendId);
}
