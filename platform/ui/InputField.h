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
// each character Backspace removes, one paste, one cut, a selection typed over, SetText
// when the text changes); onEndEdit when the user leaves the field or submits it.
//
// Positions are character indexes (UTF-8 code points). The caret and the selection's
// anchor make the selection, [SelectionStart(), SelectionEnd()); every set puts the caret
// at the end with nothing selected. The field holds the keyboard focus while edited
// (KeyboardFocus): a press places the caret where it lands, a drag selects from there, a
// double click selects a word, a triple click the whole line. With the focus it takes
// typed text (replacing the selection), input-method compositions (shown underlined at
// the caret until committed; not part of the text) and the editing keys: Left, Right, Home,
// End (with Shift: extending the selection; with Ctrl: by words), Backspace, Delete (with
// Ctrl: a word), Ctrl+A selects all, Ctrl+C copies, Ctrl+X cuts, Ctrl+V pastes through the
// system clipboard (Clipboard). Enter submits and goes on to the screen's primary action;
// Tab moves the focus on. A password field never copies or cuts.
//
// It leaves — onEndEdit fires once — on Blur, Submit, a press elsewhere, the focus moving
// to another control, or being hidden. Typed and pasted text is filtered by the content
// type (Phone: digits + ( ) - space; IntegerNumber: digits) and the character limit, and
// arrives as one edit through the same path as typing, so listeners that reformat the
// text (phone masks) see a paste as one change; SetText is not filtered, only cut to the
// limit. Password fields show bullets.
class InputField : public Selectable,
                   public IPointerDownHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler {
public:
    InputField() { DeclareHooks(Hooks::Hidden); }
    std::string TypeName() const override { return "InputField"; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    bool OnKey(const KeyPress& press) override;
    void OnTextInput(const std::string& utf8) override;
    void OnComposition(const std::string& utf8, int caret) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    bool TintsUnderPointer() const override { return false; }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);  // notifies when the text changes; caret to the end
    void SetTextWithoutNotify(const std::string& value);
    int CaretPosition() const { return caretPosition; }
    // Moves the caret and drops the selection.
    void SetCaretPosition(int position);
    int Length() const;  // in code points

    // Selects [start, end) (clamped); the caret goes to `end`.
    void SetSelection(int start, int end);
    void SelectAll();
    int SelectionStart() const;
    int SelectionEnd() const;
    bool HasSelection() const { return anchorPosition != caretPosition; }
    std::string SelectedText() const;
    // The input method's text being composed, if any.
    const std::string& Composition() const { return composition; }

    bool IsFocused() const;
    void Focus();  // ActivateInputField
    // Leaves the field: onEndEdit fires, also when it did not have the focus (an explicit
    // "leave" from the automation driver or the application).
    void Blur();

    // Editing as the keyboard does it (used by input handling and the automation driver).
    void TypeText(const std::string& utf8);
    void Backspace(int count = 1);
    void Delete(int count = 1);
    // Ctrl+Backspace and Ctrl+Delete: the word before or after the caret (or the selection).
    void DeleteWordBackward();
    void DeleteWordForward();
    void Paste(const std::string& utf8);
    // The selection to the clipboard; false (and nothing changes) for a password field or
    // an empty selection.
    bool Copy();
    bool Cut();
    void Submit();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    Weak<Text> textComponent;
    Weak<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // 0: none
    Color caretColor{2, 97, 125, 255};
    Color selectionColor{69, 183, 250, 80};  // UiTheme::textSelection

    static InputField* Focused();
    // Leaves the focused field, if any (a tap elsewhere).
    static void BlurFocused();

    // Drawn under the field's text while it has the focus.
    void DrawSelection(DrawContext& context) const;
    // Drawn over the field's text while it has the focus: the caret, and the line under an
    // input method's composition.
    void DrawCaret(DrawContext& context) const;

    // The character boundary nearest to a point (canvas units) on the shown text.
    int PositionAt(Vec2 point) const;

protected:
    void OnCreated() override;
    void OnHidden() override;

private:
    void Refresh();
    bool Accepts(const std::string& codePoint) const;
    // Inserts what is accepted at the caret; returns the number of code points inserted.
    int Insert(const std::string& utf8, bool notifyEach);
    // Removes the selection without notifying; whether there was one.
    bool RemoveSelection();
    void RemoveRange(int start, int end);
    void Notify();
    int WordStartBefore(int position) const;
    int WordEndAfter(int position) const;
    // Moves the caret; with `extend` the anchor stays, making or growing a selection.
    void MoveCaret(int position, bool extend);
    // The x of a character boundary on the shown text, in canvas units.
    float XOf(int position) const;
    void TouchCaret();
    void Leave();

    std::string text;
    int caretPosition = 0;
    int anchorPosition = 0;
    std::string composition;
    int compositionCaret = 0;
    double focusTime = 0;
    // Where the press that may start a drag selection put the anchor.
    int dragAnchor = 0;
};

}  // namespace platform
