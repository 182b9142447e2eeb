#include "dialogs/PromoModal.h"

#include "dialogs/ModalUI.h"
#include "ui/Bind.h"

namespace {

void CloseHost() {
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->HideUI();
    }
}

}  // namespace

void PromoModal::Start() {
    if (platform::InputField* input = promoInput.Get()) {
        input->SetText("");
    }
    Bind(submitButton, [input = promoInput] {
        platform::InputField* field = input.Get();
        if (field == nullptr || field->GetText().empty()) {
            return;  // an empty code does nothing; the dialog stays open
        }
        // A copy: showing the next dialog may change the field.
        const std::string code = field->GetText();
        if (ModalUI* modal = ModalUI::Instance.Get()) {
            modal->PromoResultModal(code);
        }
    });
    Bind(closeButton, &CloseHost);
    if (ModalUI* modal = ModalUI::Instance.Get()) {
        modal->Escape = &CloseHost;
    }
}
