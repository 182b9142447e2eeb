#pragma once

#include <string>

#include "auth/AuthorizationHead.h"
#include "auth/LoginState.h"
#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/AuthorizationManagerUI.h"
#include "ui/BackKey.h"
#include "ui/Bind.h"
#include "ui/ScreenView.h"

// What the sign-in flow's code screens share (the SMS code, the promo code): the header
// back to the phone sign-in, one field that is empty each time the screen is shown, a send
// button that tells the screen's state, and the Back key going to the phone sign-in as the
// header does.
template <class Self>
class CodeEntryScreen : public ScreenView<Self> {
public:
    // The code as typed, untrimmed.
    std::string GetCode() const { return inputField ? inputField->GetText() : ""; }
    // Empties the code (listeners are told).
    void ResetCode() {
        if (platform::InputField* input = inputField.Get()) {
            input->SetText("");
        }
    }
    // Puts back a code the user typed, after showing the screen again emptied it.
    void RestoreCode(const std::string& code) {
        if (platform::InputField* input = inputField.Get()) {
            input->SetTextWithoutNotify(code);
        }
    }

    platform::Weak<platform::InputField> inputField;
    AuthorizationHead header;

protected:
    // Binds the send button to `pressed` and the header's back button.
    void Prepare(const platform::Weak<platform::Button>& sendButton, platform::Event<>& pressed) {
        Bind(sendButton, [&pressed] { pressed.Invoke(); });
        header.Start();
    }

    void OnShown() override {
        if (platform::InputField* input = inputField.Get()) {
            input->SetTextWithoutNotify("");
        }
    }

    void OnFrame() override {
        if (BackKey::PressedForScreens()) {
            AuthorizationManagerUI::menuManager->GoToScreenOfType<LoginState>();
        }
    }
};
