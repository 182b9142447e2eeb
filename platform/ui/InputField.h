#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

enum class InputContentType { Standard, Password, Phone, IntegerNumber, Email };

// A single-line text input. onValueChanged fires on every edit (typing, Backspace,
// paste, SetText); onEndEdit when the user leaves the field or submits it. The caret is a
// character index (UTF-8 code points).
class InputField : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "InputField"; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnFrame() override;
    void OnHidden() override;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);  // notifies; caret to the end
    void SetTextWithoutNotify(const std::string& value);
    int CaretPosition() const { return caretPosition; }
    void SetCaretPosition(int position);
    int Length() const;  // in code points

    bool IsFocused() const;
    void Focus();  // ActivateInputField
    void Blur();   // leaves the field: onEndEdit fires

    // Editing as the keyboard does it (used by input handling and the automation driver).
    void TypeText(const std::string& utf8);
    void Backspace(int count = 1);
    void Paste(const std::string& utf8);
    void Submit();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    Weak<Text> textComponent;
    Weak<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // 0: none

    static InputField* Focused();

private:
    void Refresh();
    bool Accepts(const std::string& codePoint) const;
    std::string text;
    int caretPosition = 0;
};

}  // namespace platform
