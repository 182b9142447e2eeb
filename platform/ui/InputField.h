#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class DrawContext;

enum class InputContentType { Standard, Password, Phone, IntegerNumber, Email };

// A single-line text input. onValueChanged fires on every edit (each typed character,
// each character Backspace removes, one paste, SetText when the text changes); onEndEdit
// when the user leaves the field or submits it. The caret is a character index (UTF-8
// code points); every set puts it at the end. The field takes focus when tapped; while it
// has focus it receives typed text and the edit keys (Backspace, Delete, Left, Right,
// Home, End, Enter submits, Tab moves to the next field). It leaves — onEndEdit fires
// once — on Blur, Submit, a tap elsewhere, focus moving to another field, or being
// hidden. Typed text is filtered by the content type (Phone: digits + ( ) - space;
// IntegerNumber: digits) and the character limit; SetText is not filtered, only cut to
// the limit. Password fields show bullets.
class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField() { DeclareHooks(Hooks::Hidden); }
    std::string TypeName() const override { return "InputField"; }
    void OnPointerClick(const PointerEvent& e) override;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);  // notifies when the text changes; caret to the end
    void SetTextWithoutNotify(const std::string& value);
    int CaretPosition() const { return caretPosition; }
    void SetCaretPosition(int position);
    int Length() const;  // in code points

    bool IsFocused() const;
    void Focus();  // ActivateInputField
    // Leaves the field: onEndEdit fires, also when it did not have the focus (an explicit
    // "leave" from the automation driver or the application).
    void Blur();

    // Editing as the keyboard does it (used by input handling and the automation driver).
    void TypeText(const std::string& utf8);
    void Backspace(int count = 1);
    void Delete(int count = 1);
    void Paste(const std::string& utf8);
    void Submit();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    Weak<Text> textComponent;
    Weak<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // 0: none
    Color caretColor{2, 97, 125, 255};

    static InputField* Focused();
    // Leaves the focused field, if any (a tap elsewhere).
    static void BlurFocused();

    // Drawn over the field's text while it has the focus.
    void DrawCaret(DrawContext& context) const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnHidden() override;

private:
    void Refresh();
    bool Accepts(const std::string& codePoint) const;
    // Inserts what is accepted; returns the number of code points inserted.
    int Insert(const std::string& utf8, bool notifyEach);
    void Leave();
    void FocusNext();
    std::string text;
    int caretPosition = 0;
    double focusTime = 0;
};

}  // namespace platform
