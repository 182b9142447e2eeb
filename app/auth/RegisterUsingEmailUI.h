/*
 * Declares the registration view, which holds weak handles to its widgets and does the checking,
 * but sends nothing itself. Build creates the screen and fills the handles, OnCreated attaches the
 * handlers, and the state listens to onRegisterButtonPressed and reads the values through the
 * getters.
 */
#pragma once

#include <string>
#include <vector>

#include "backend/FieldClientError.h"
#include "platform/core/Event.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"
#include "ui/Theme.h"

namespace platform {
class Button;
class ContentSizeFitter;
class Dropdown;
class InputField;
class Object;
class Outline;
class Text;
}  // namespace platform

// Registration with e-mail, a masked phone number and a password, checked as the user
// edits; the backend's field errors show under the fields.
class RegisterUsingEmailUI : public ScreenView<RegisterUsingEmailUI> {
public:
    // The same colour as the normal field border, so a field that passes its check looks like an
    // untouched one; only errors stand out.
    static constexpr platform::Color kCorrect = Theme::kFieldBorder;
    static constexpr platform::Color kWrong = Theme::kError;

    std::string TypeName() const override { return "RegisterUsingEmailUI"; }

    static RegisterUsingEmailUI& Build(platform::Object& parent);

    std::string getEmail() const;
    // The number without separators, not the text as displayed.
    std::string getPhone() const;
    std::string getPassword() const;
    void HANDLER_CountrySelect();
    // Shows the backend's errors; call it with the screen active, as it starts refitting tasks.
    void ValidationError(const std::vector<FieldClientError>& errorFields);

    // Weak handles that don't keep the widgets alive, so the code tests them before use.
    platform::Weak<platform::Button> registerButton;
    platform::Weak<platform::Button> loginButton;
    // Raised on a press of registerButton; the state adds its listener on entry and removes it on
    // exit.
    platform::Event<> onRegisterButtonPressed;
    platform::Weak<platform::InputField> emailField;
    platform::Weak<platform::InputField> phoneField;
    platform::Weak<platform::InputField> passwordField;
    // Each fitter sizes the block holding one field and its alert.
    platform::Weak<platform::ContentSizeFitter> emailBlock;
    platform::Weak<platform::ContentSizeFitter> phoneBlock;
    platform::Weak<platform::ContentSizeFitter> passwordBlock;
    platform::Weak<platform::Text> emailAlert;
    platform::Weak<platform::Text> phoneAlert;
    platform::Weak<platform::Text> passwordAlert;
    platform::Weak<platform::Dropdown> countryDropdown;

protected:
    void OnCreated() override;

private:
    static bool IsValidEmail(const std::string& email);
    static bool IsValidPhone(const std::string& phone);
    static bool IsValidPass(const std::string& pass);
    // True only if password, phone and e-mail all pass at this moment.
    bool IsValidForm() const;
    platform::FrameTask NormalizeContentSizeFilter(platform::Weak<platform::ContentSizeFitter> fit);
    void CheckEmail(const std::string& text);
    void CheckPassword(const std::string& text);
    void MaskPhone();
    void SetOutline(platform::InputField* field, platform::Color color);
    void ShowAlert(platform::Weak<platform::Text>& alert, const std::string& text);
    void HideAlert(platform::Weak<platform::Text>& alert);
    void Refit(const platform::Weak<platform::ContentSizeFitter>& fit);
    void UpdateRegisterButton();
};
