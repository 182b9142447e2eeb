/*
 * Edits one line of UTF-8 text, with positions counted in code points and turned into byte offsets
 * only where the string is cut. Insert and RemoveRange change the text and leave the caret at the
 * change; Notify then refreshes the shown Text and invokes onValueChanged. The selection is just
 * the gap between anchorPosition and caretPosition. A composition is kept apart from the text, so
 * drawing and hit testing shift positions beyond the caret by its length. On losing the focus,
 * KeyboardFocus calls OnFocusLost, where onEndEdit fires.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clipboard.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Fonts.h"
#include "platform/text/Utf8.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps over whole characters, so the result does not fall inside one. In "aé" (bytes 61 C3 A9)
// position 1 gives 1 and position 2 gives 3; a position past the end gives the size, and zero or
// less gives 0.
std::size_t ByteOffset(const std::string& s, int codePoints) {
    std::size_t i = 0;
    for (int n = 0; i < s.size() && n < codePoints; ++n) {
        ++i;
        while (i < s.size() && IsContinuation(s[i])) {
            ++i;
        }
    }
    return i;
}

int CountCodePoints(const std::string& s) {
    int n = 0;
    for (char c : s) {
        n += IsContinuation(c) ? 0 : 1;
    }
    return n;
}

// Keeps the bytes of a character together, so that Insert can accept or reject it whole.
std::vector<std::string> SplitCodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        while (j < s.size() && IsContinuation(s[j])) {
            ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The limit counts code points, not bytes; zero or less means no cut.
std::string Truncated(const std::string& s, int limit) {
    return limit > 0 ? s.substr(0, ByteOffset(s, limit)) : s;
}

std::string Bullets(int count) {
    std::string bullets;
    for (int i = 0; i < count; ++i) {
        bullets += "\u2022";
    }
    return bullets;
}

enum class CharClass { Space, Word, Punctuation };

// Sorts characters for double clicks and word moves. Non-breaking and thin spaces count as spaces,
// and the underscore belongs to words, so "a_b" is one word.
CharClass ClassOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u2009' || c == U'\u202F') {
        return CharClass::Space;
    }
    if (c < 0x80) {
        bool alnum = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
                     (c >= U'A' && c <= U'Z') || c == U'_';
        return alnum ? CharClass::Word : CharClass::Punctuation;
    }
    // Typographic punctuation of Russian text; other letters outside ASCII are word letters.
    switch (c) {
        case U'«':
        case U'»':
        case U'—':
        case U'–':
        case U'…':
        case U'“':
        case U'”':
        case U'„':
        case U'‘':
        case U'’':
        case U'№':
        case U'•':
            return CharClass::Punctuation;
        default:
            return CharClass::Word;
    }
}

// Gives one entry per code point, so for well-formed text the indexes match caret positions; a
// malformed sequence becomes the replacement character. The loop relies on Next to advance offset
// even then.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    std::size_t offset = 0;
    while (offset < s.size()) {
        out.push_back(Utf8::Next(s, offset).value_or(Utf8::replacementCharacter));
    }
    return out;
}

// Blink period of the caret; it stays solid for a moment after each edit or move.
constexpr double kBlinkSeconds = 1.06;
// In unscaled units: DrawCaret multiplies it by the frame's scale.
constexpr float kCaretWidth = 1.5f;
constexpr float kLineFactor = 1.3f;  // the caret's and selection's height per font size

}  // namespace

void InputField::OnCreated() {
    Selectable::OnCreated();
    Refresh();
}

// Null also when another kind of control has the focus, as the cast then fails.
InputField* InputField::Focused() {
    return dynamic_cast<InputField*>(KeyboardFocus::Instance().Focused());
}

void InputField::BlurFocused() {
    if (InputField* f = Focused()) {
        f->Leave();
    }
}

bool InputField::IsFocused() const {
    return Selectable::IsFocused();
}

int InputField::Length() const {
    return CountCodePoints(text);
}

// The anchor may lie on either side of the caret: selecting leftwards leaves it on the right.
// Hence the min here and the max in SelectionEnd.
int InputField::SelectionStart() const {
    return std::min(anchorPosition, caretPosition);
}

int InputField::SelectionEnd() const {
    return std::max(anchorPosition, caretPosition);
}

std::string InputField::SelectedText() const {
    std::size_t from = ByteOffset(text, SelectionStart());
    std::size_t to = ByteOffset(text, SelectionEnd());
    return text.substr(from, to - from);
}

void InputField::SetCaretPosition(int position) {
    caretPosition = std::clamp(position, 0, Length());
    anchorPosition = caretPosition;
}

void InputField::SetSelection(int start, int end) {
    anchorPosition = std::clamp(start, 0, Length());
    caretPosition = std::clamp(end, 0, Length());
}

void InputField::SelectAll() {
    SetSelection(0, Length());
}

// Clamping lets OnKey pass one less than the caret at the start, or one more at the end, without a
// check of its own.
void InputField::MoveCaret(int position, bool extend) {
    caretPosition = std::clamp(position, 0, Length());
    if (!extend) {
        anchorPosition = caretPosition;
    }
    TouchCaret();
}

void InputField::TouchCaret() {
    focusTime = Time::UnscaledNow();
}

void InputField::SetText(const std::string& value) {
    std::string next = Truncated(value, characterLimit);
    // Compared after the cut, so a value that differs only beyond the limit is no change: the
    // caret goes to the end and no listener is called.
    if (next == text) {
        SetCaretPosition(Length());
        return;
    }
    SetTextWithoutNotify(next);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    // Cut here as well, because this method can be called directly and not just from SetText.
    text = Truncated(value, characterLimit);
    composition.clear();
    SetCaretPosition(Length());
    Refresh();
}

void InputField::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) {
        return;
    }
    // The focus comes first because OnFocusGained puts the caret at the end; the position of the
    // press has to be set after that.
    if (!IsFocused()) {
        KeyboardFocus::Instance().SetFocus(this, FocusCause::Pointer);
    }
    int at = PositionAt(e.position);
    if (e.clickCount >= 3) {
        SelectAll();
    } else if (e.clickCount == 2) {
        std::vector<char32_t> cps = Decode(text);
        int n = static_cast<int>(cps.size());
        // A press beyond the last character looks at that character; empty text gives -1 and
        // selects nothing. In "ab cd" a double click at 4 starts from 'd' and grows to [3, 5).
        int probe = std::min(at, n - 1);
        if (probe >= 0) {
            CharClass kind = ClassOf(cps[static_cast<std::size_t>(probe)]);
            int start = probe;
            int end = probe + 1;
            // A punctuation mark is selected alone, while a run of spaces is taken whole, as a
            // word is.
            if (kind != CharClass::Punctuation) {
                while (start > 0 && ClassOf(cps[static_cast<std::size_t>(start - 1)]) == kind) {
                    --start;
                }
                while (end < n && ClassOf(cps[static_cast<std::size_t>(end)]) == kind) {
                    ++end;
                }
            }
            SetSelection(start, end);
        }
    } else {
        SetCaretPosition(at);
    }
    // After a double or triple click a drag goes on from the start of the selection, not from
    // where the press landed.
    dragAnchor = e.clickCount >= 2 ? SelectionStart() : caretPosition;
    TouchCaret();
}

void InputField::OnPointerClick(const PointerEvent&) {
    // When the press has already given the focus, focusing again is skipped and the caret stays
    // where the press put it.
    if (IsInteractable() && !IsFocused()) {
        Focus();
    }
}

void InputField::OnBeginDrag(const PointerEvent& e) {
    OnDrag(e);
}

void InputField::OnDrag(const PointerEvent& e) {
    if (!IsFocused()) {
        return;
    }
    // Set again on each move, so the selection can shrink and cross to the other side of the
    // press.
    anchorPosition = dragAnchor;
    caretPosition = PositionAt(e.position);
    TouchCaret();
}

void InputField::Focus() {
    KeyboardFocus::Instance().SetFocus(this, FocusCause::Program);
}

void InputField::OnFocusGained() {
    SetCaretPosition(Length());
    TouchCaret();
}

void InputField::OnFocusLost() {
    // What was being composed never entered the text, so it is dropped, and the display is brought
    // up to date before listeners run.
    if (!composition.empty()) {
        composition.clear();
        Refresh();
    }
    onEndEdit.Invoke(text);
}

void InputField::Leave() {
    if (IsFocused()) {
        KeyboardFocus::Instance().Clear();
    }
}

void InputField::Blur() {
    // With the focus, onEndEdit comes from OnFocusLost, and invoking it here too would fire it
    // twice. Without the focus no such call follows, so it is invoked directly.
    if (IsFocused()) {
        Leave();
    } else {
        onEndEdit.Invoke(text);
    }
}

void InputField::Submit() {
    Blur();
}

void InputField::OnHidden() {
    Selectable::OnHidden();
}

// Expects one whole character. Digits are ASCII only, since a longer sequence fails the size test;
// Standard, Password and Email let through everything but control characters.
bool InputField::Accepts(const std::string& cp) const {
    if (cp.empty() || (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) ||
        cp == "\x7f") {
        return false;  // control characters, line breaks among them: the field is one line
    }
    bool digit = cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9';
    switch (contentType) {
        case InputContentType::IntegerNumber:
            return digit;
        case InputContentType::Phone:
            return digit || cp == "+" || cp == "(" || cp == ")" || cp == "-" || cp == " ";
        default:
            return true;
    }
}

void InputField::Notify() {
    Refresh();
    onValueChanged.Invoke(text);
}

// Skips what is not accepted instead of stopping: "+7 (9)" put into an IntegerNumber field inserts
// 79. The caret and the length are read afresh for each character, because a listener called by
// Notify may replace the text and move the caret.
int InputField::Insert(const std::string& utf8, bool notifyEach) {
    int inserted = 0;
    for (const std::string& cp : SplitCodePoints(utf8)) {
        if (!Accepts(cp) || (characterLimit > 0 && Length() >= characterLimit)) {
            continue;
        }
        text.insert(ByteOffset(text, caretPosition), cp);
        ++caretPosition;
        anchorPosition = caretPosition;
        ++inserted;
        if (notifyEach) {
            Notify();
        }
    }
    return inserted;
}

// Needs start <= end: the byte count is an unsigned difference and would wrap otherwise. The caret
// ends at start with nothing selected, and telling listeners is left to the caller.
void InputField::RemoveRange(int start, int end) {
    std::size_t from = ByteOffset(text, start);
    std::size_t to = ByteOffset(text, end);
    text.erase(from, to - from);
    caretPosition = start;
    anchorPosition = start;
}

bool InputField::RemoveSelection() {
    if (!HasSelection()) {
        return false;
    }
    RemoveRange(SelectionStart(), SelectionEnd());
    return true;
}

void InputField::TypeText(const std::string& utf8) {
    bool removed = RemoveSelection();
    // The Notify of the first inserted character already covers the removed selection. Only when
    // nothing went in does the removal need a call of its own.
    if (Insert(utf8, true) == 0 && removed) {
        Notify();
    }
    TouchCaret();
}

void InputField::Paste(const std::string& utf8) {
    bool removed = RemoveSelection();
    if (Insert(utf8, false) > 0 || removed) {
        Notify();
    }
    TouchCaret();
}

void InputField::Backspace(int count) {
    for (int i = 0; i < count; ++i) {
        // A selection uses up one of the count: Backspace(2) removes the selection and then the
        // character before it.
        if (RemoveSelection()) {
            Notify();
        } else if (caretPosition > 0) {
            RemoveRange(caretPosition - 1, caretPosition);
            Notify();
        } else {
            break;
        }
    }
    TouchCaret();
}

void InputField::Delete(int count) {
    for (int i = 0; i < count; ++i) {
        if (RemoveSelection()) {
            Notify();
        } else if (caretPosition < Length()) {
            RemoveRange(caretPosition, caretPosition + 1);
            Notify();
        } else {
            break;
        }
    }
    TouchCaret();
}

// Skips spaces and punctuation first, then the word itself. In "one, two" position 5 passes the
// space and the comma to 3 and then goes back to 0. Returns 0 when no word lies before.
int InputField::WordStartBefore(int position) const {
    std::vector<char32_t> cps = Decode(text);
    int i = std::clamp(position, 0, static_cast<int>(cps.size()));
    while (i > 0 && ClassOf(cps[static_cast<std::size_t>(i - 1)]) != CharClass::Word) {
        --i;
    }
    while (i > 0 && ClassOf(cps[static_cast<std::size_t>(i - 1)]) == CharClass::Word) {
        --i;
    }
    return i;
}

// The same walk to the right: in "one, two" position 3 passes the comma and the space to 5 and
// ends at 8.
int InputField::WordEndAfter(int position) const {
    std::vector<char32_t> cps = Decode(text);
    int n = static_cast<int>(cps.size());
    int i = std::clamp(position, 0, n);
    while (i < n && ClassOf(cps[static_cast<std::size_t>(i)]) != CharClass::Word) {
        ++i;
    }
    while (i < n && ClassOf(cps[static_cast<std::size_t>(i)]) == CharClass::Word) {
        ++i;
    }
    return i;
}

void InputField::DeleteWordBackward() {
    if (RemoveSelection()) {
        // The comparison keeps listeners from being called when the caret is already at 0 and
        // nothing can be removed.
        Notify();
    } else if (int start = WordStartBefore(caretPosition); start < caretPosition) {
        RemoveRange(start, caretPosition);
        Notify();
    }
    TouchCaret();
}

void InputField::DeleteWordForward() {
    if (RemoveSelection()) {
        Notify();
    } else if (int end = WordEndAfter(caretPosition); end > caretPosition) {
        RemoveRange(caretPosition, end);
        Notify();
    }
    TouchCaret();
}

bool InputField::Copy() {
    // What a password field holds never leaves it.
    if (contentType == InputContentType::Password || !HasSelection()) {
        return false;
    }
    Clipboard::SetText(SelectedText());
    return true;
}

bool InputField::Cut() {
    // Copy decides for both: when it declines, nothing has been removed yet.
    if (!Copy()) {
        return false;
    }
    RemoveSelection();
    Notify();
    TouchCaret();
    return true;
}

// The result tells KeyboardFocus::Process whether the press is used up. False lets Tab move the
// focus and Enter reach the primary button.
bool InputField::OnKey(const KeyPress& press) {
    if (!IsInteractable() || press.alt) {
        return false;
    }
    bool shift = press.shift;
    bool ctrl = press.ctrl;
    switch (press.key) {
        case Key::Left:
            // A plain arrow first collapses the selection to its edge: with [2, 5) selected, Left
            // puts the caret at 2 wherever the caret was.
            if (HasSelection() && !shift && !ctrl) {
                MoveCaret(SelectionStart(), false);
            } else {
                MoveCaret(ctrl ? WordStartBefore(caretPosition) : caretPosition - 1, shift);
            }
            return true;
        case Key::Right:
            if (HasSelection() && !shift && !ctrl) {
                MoveCaret(SelectionEnd(), false);
            } else {
                MoveCaret(ctrl ? WordEndAfter(caretPosition) : caretPosition + 1, shift);
            }
            return true;
        case Key::Home:
            MoveCaret(0, shift);
            return true;
        case Key::End:
            MoveCaret(Length(), shift);
            return true;
        case Key::Backspace:
            if (ctrl) {
                DeleteWordBackward();
            } else {
                Backspace(1);
            }
            return true;
        case Key::Delete:
            if (ctrl) {
                DeleteWordForward();
            } else {
                Delete(1);
            }
            return true;
        case Key::Enter:
            Submit();
            return false;  // the screen's primary action runs as well
        case Key::Space:
            return !ctrl;  // the space itself arrives as text
        case Key::Character:
            if (!ctrl) {
                return true;  // arrives as text
            }
            switch (press.character) {
                case 'a':
                    SelectAll();
                    TouchCaret();
                    return true;
                case 'c':
                    // Counts as handled even when Copy declines, so the press goes no further.
                    Copy();
                    return true;
                case 'x':
                    Cut();
                    return true;
                case 'v':
                    Paste(Clipboard::Text());
                    return true;
                default:
                    return false;
            }
        case Key::Up:
        case Key::Down:
        case Key::Tab:
            return false;
    }
    return false;
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!composition.empty()) {
        composition.clear();  // the committed text replaces what was being composed
    }
    TypeText(utf8);
}

void InputField::OnComposition(const std::string& utf8, int caret) {
    if (!IsInteractable()) {
        return;
    }
    if (!utf8.empty()) {
        RemoveSelection();  // composing over a selection replaces it, as typing would
    }
    composition = utf8;
    // This caret is relative to the composition, not to the text, so it is clamped to the
    // composition's own length.
    compositionCaret = std::clamp(caret, 0, CountCodePoints(utf8));
    Refresh();
    TouchCaret();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);  // what the user typed is shown as typed, never as markup
        if (contentType == InputContentType::Password) {
            // One bullet per character keeps positions on the shown line equal to those in the
            // real text, which XOf relies on when it measures a prefix.
            t->SetText(Bullets(Length() + CountCodePoints(composition)));
        } else if (!composition.empty()) {
            std::string shown = text;
            shown.insert(ByteOffset(shown, caretPosition), composition);
            t->SetText(shown);
        } else {
            t->SetText(text);
        }
    }
    if (Text* p = placeholder.Get()) {
        p->GetObject().SetActive(text.empty() && composition.empty());
    }
}

// Takes a position on the shown line, composition included, and measures the text before it at the
// scaled font size. Without a text component or its rectangle it gives 0.
float InputField::XOf(int shownPosition) const {
    Text* t = textComponent.Get();
    if (t == nullptr || t->Rect() == nullptr) {
        return 0;
    }
    RectTransform::Frame frame = t->Rect()->WorldFrame();
    Rect box = frame.ToRect();
    float size = t->FontSize() * frame.scale.y;
    const std::string& shown = t->GetText();
    Fonts& fonts = Fonts::Instance();
    float before =
        fonts.Measure(shown.substr(0, ByteOffset(shown, shownPosition)), size, t->GetFontStyle()).x;
    int column = static_cast<int>(t->alignment) % 3;
    if (column == 0) {
        return box.x + before;
    }
    float whole = fonts.Measure(shown, size, t->GetFontStyle()).x;
    return column == 1 ? box.x + (box.width - whole) / 2 + before
                       : box.x + box.width - whole + before;
}

int InputField::PositionAt(Vec2 point) const {
    // Composition is not part of the text: positions are found as if it were not shown.
    int length = Length();
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i <= length; ++i) {
        // With the caret at 2 and three characters being composed, position 3 is measured at 6 on
        // the shown line, while 2 stays where it is.
        int shown =
            i > caretPosition && !composition.empty() ? i + CountCodePoints(composition) : i;
        float distance = std::fabs(XOf(shown) - point.x);
        // The strict comparison keeps the earlier boundary on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

namespace {
// The band of a line of the field's text, vertically: top and height in canvas units.
std::pair<float, float> LineBand(const Text& t, Rect box, float scale) {
    float height = t.FontSize() * scale * kLineFactor;
    // The quotient picks the row: 0 top, 1 middle, 2 bottom. Font size 20 at scale 1 makes a band
    // 26 high; in a box 40 high the middle row starts 7 below the top.
    int row = static_cast<int>(t.alignment) / 3;
    float y = box.y;
    if (row == 1) {
        y = box.y + (box.height - height) / 2;
    } else if (row == 2) {
        y = box.y + box.height - height;
    }
    return {y, height};
}
}  // namespace

void InputField::DrawSelection(DrawContext& context) const {
    Text* t = textComponent.Get();
    if (t == nullptr || !IsFocused() || !HasSelection() || t->Rect() == nullptr) {
        return;
    }
    RectTransform::Frame frame = t->Rect()->WorldFrame();
    auto [y, height] = LineBand(*t, frame.ToRect(), frame.scale.y);
    int compositionLength = composition.empty() ? 0 : CountCodePoints(composition);
    // Same shift as in PositionAt: the composition is shown right after the caret, so only
    // positions beyond the caret move.
    auto shownOf = [&](int i) { return i > caretPosition ? i + compositionLength : i; };
    float x0 = XOf(shownOf(SelectionStart()));
    float x1 = XOf(shownOf(SelectionEnd()));
    context.FillRect({x0, y, x1 - x0, height}, selectionColor);
}

void InputField::DrawCaret(DrawContext& context) const {
    Text* t = textComponent.Get();
    if (t == nullptr || !IsFocused() || t->Rect() == nullptr) {
        return;
    }
    RectTransform::Frame frame = t->Rect()->WorldFrame();
    float scale = frame.scale.y;
    auto [y, height] = LineBand(*t, frame.ToRect(), scale);
    if (!composition.empty()) {
        // What the input method composes is underlined until it is committed.
        float x0 = XOf(caretPosition);
        float x1 = XOf(caretPosition + CountCodePoints(composition));
        // Drawn ahead of the blink test, so the underline stays while the caret blinks.
        context.FillRect({x0, y + height - 2 * scale, x1 - x0, scale}, caretColor);
    }
    double since = Time::UnscaledNow() - focusTime;
    // Visible for the first 0.53 s of each period and hidden for the rest. TouchCaret restarts the
    // count, so an edit or a move begins with the visible half.
    if (std::fmod(since, kBlinkSeconds) > kBlinkSeconds / 2) {
        return;
    }
    float x = XOf(caretPosition + (composition.empty() ? 0 : compositionCaret));
    context.FillRect({x, y, kCaretWidth * scale, height}, caretColor);
}

}  // namespace platform
